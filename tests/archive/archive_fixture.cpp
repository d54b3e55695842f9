/*
 * Builds archive bytes for the reader tests directly, field by field, with no writer involved.
 * Header lays out a fixed 346-byte header, Entry appends the stored data, and Volume prefixes the
 * 8-byte archive header. ArchiveFixture gives each test a fresh TempMachine and maps names in its
 * files directory to host and DOS paths.
 */
#include "tests/archive/archive_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <random>

#include "archive/archive_crc.h"
#include "platform/kernel/dos_path.h"
#include "tests/support/host_files.h"

namespace archive_test {

namespace {

// Little-endian: the lowest byte goes first. Put16 below does the same for two bytes.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace

std::string Header(const EntryBytes& e) {
  // Every field starts zeroed, so unset fields and the bytes after short names and texts stay 0.
  // Bytes 288-291 and 296-299 are never written.
  std::string h(346, '\0');
  h.replace(0, 4, e.magic.substr(0, 4));
  Put16(h, 4, 1);
  // The header records its own length, 346.
  Put16(h, 6, 346);
  Put32(h, 8, e.time);
  // The name is capped at 259 bytes, so byte 275 always stays 0 before the size at 276. The text
  // likewise stops at 39 bytes, leaving byte 345 zero.
  h.replace(16, std::min<size_t>(e.name.size(), 259), e.name.substr(0, 259));
  // Size and checksum describe the uncompressed bytes, which are `stored` unless `plain` is given.
  // A -1 field is filled from those bytes; any other value, including an explicit 0, is written as
  // is.
  const std::string& plain = e.plain.empty() ? e.stored : e.plain;
  Put32(h, 276, static_cast<uint32_t>(e.size >= 0 ? e.size : static_cast<int64_t>(plain.size())));
  Put32(h, 280, static_cast<uint32_t>(e.storedSize >= 0 ? e.storedSize
                                                        : static_cast<int64_t>(e.stored.size())));
  Put32(h, 284, static_cast<uint32_t>(e.crc >= 0 ? e.crc
                                                 : ArchiveCrc::Compute(plain.data(), plain.size())));
  Put32(h, 292, e.method);
  Put16(h, 300, static_cast<uint16_t>(e.destination));
  Put16(h, 302, e.attributes);
  Put16(h, 304, e.continuation);
  h.replace(306, std::min<size_t>(e.text.size(), 39), e.text.substr(0, 39));
  return h;
}

std::string Entry(const EntryBytes& e) { return Header(e) + e.stored; }

std::string Volume(const std::string& content, const std::string& magic) {
  std::string v = magic.substr(0, 4);
  // Pads the magic with zeros to 8 bytes, however long it was.
  v.resize(8, '\0');
  return v + content;
}

std::string ZlibStream(const std::string& data, int level) {
  // compressBound gives room enough for any input. compress2 then shrinks `size` to the stream's
  // real length, which the resize keeps.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), data.size(), level);
  out.resize(size);
  return out;
}

std::string Text(size_t size, unsigned seed) {
  static const char* const words[] = {"varnok ", "setup ", "diskette ", "archive ",
                                      "\r\n", "1996 ", "telvaro ", "x"};
  // The same seed always yields the same text. The last word is cut so the result is exactly
  // `size` bytes.
  std::mt19937 random(seed);
  std::string out;
  while (out.size() < size) out += words[random() % 8];
  out.resize(size);
  return out;
}

void ArchiveFixture::SetUp() {
  // Each test gets its own machine, so files written by one test never reach another.
  m_machine = std::make_unique<TempMachine>();
  m_dir = m_machine->HostPath("files");
  std::filesystem::create_directories(m_dir);
}

// Releases the machine before the fixture itself goes away.
void ArchiveFixture::TearDown() { m_machine.reset(); }

std::string ArchiveFixture::Put(const std::string& name, const std::string& bytes) {
  test_support::WriteHost(HostPath(name), bytes);
  return DosPath(name);
}

std::string ArchiveFixture::Get(const std::string& name) const {
  return test_support::ReadHost(HostPath(name));
}

bool ArchiveFixture::Has(const std::string& name) const {
  return test_support::HostExists(HostPath(name));
}

std::string ArchiveFixture::DosPath(const std::string& name) const {
  return platform::HostToDos(HostPath(name));
}

}  // namespace archive_test
