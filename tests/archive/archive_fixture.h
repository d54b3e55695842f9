// Test support for the archive tests: a fresh machine and a host directory of files, and
// archive bytes built field by field, independently of the writer under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/support/temp_machine.h"

namespace archive_test {

// One entry as it is to appear in a volume: its header fields and stored bytes.
struct EntryBytes {
  EntryBytes(std::string name_, std::string stored_)
      : name(std::move(name_)), stored(std::move(stored_)) {}

  EntryBytes& Size(int64_t v) { size = v; return *this; }
  EntryBytes& StoredSize(int64_t v) { storedSize = v; return *this; }
  EntryBytes& Crc(int64_t v) { crc = v; return *this; }
  EntryBytes& Plain(std::string v) { plain = std::move(v); return *this; }
  EntryBytes& Method(uint32_t v) { method = v; return *this; }
  EntryBytes& Destination(int16_t v) { destination = v; return *this; }
  EntryBytes& Attributes(uint16_t v) { attributes = v; return *this; }
  EntryBytes& Continuation(uint16_t v) { continuation = v; return *this; }
  EntryBytes& Time(uint32_t v) { time = v; return *this; }
  EntryBytes& Text(std::string v) { text = std::move(v); return *this; }

  std::string name;
  std::string stored;          // the data bytes after the header
  int64_t size = -1;           // uncompressed size; -1: the length of the plain bytes
  int64_t storedSize = -1;     // stored size field; -1: the stored bytes' length
  int64_t crc = -1;            // -1: the checksum of the plain bytes
  std::string plain;           // the uncompressed bytes, when they differ from `stored`
  uint32_t method = 2;
  int16_t destination = 0;
  uint16_t attributes = 0x20;
  uint16_t continuation = 0;
  uint32_t time = 820454400;   // 1996-01-01 00:00:00 UTC
  std::string text;
  std::string magic = "mfen";
};

// The 346-byte header of `e`.
std::string Header(const EntryBytes& e);
// Header and stored bytes.
std::string Entry(const EntryBytes& e);
// An 8-byte archive header followed by `content`.
std::string Volume(const std::string& content, const std::string& magic = "mflh");
// A zlib stream of `data` made by the library.
std::string ZlibStream(const std::string& data, int level = 6);
// Pseudo-random text of `size` bytes.
std::string Text(size_t size, unsigned seed);

class ArchiveFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `bytes` to the host file `name` in the fixture's directory (sub-directories
  // are made) and returns its DOS path.
  std::string Put(const std::string& name, const std::string& bytes);
  // The contents of the host file `name` in the fixture's directory, and whether it exists.
  std::string Get(const std::string& name) const;
  bool Has(const std::string& name) const;
  std::string HostPath(const std::string& name) const { return m_dir + "/" + name; }
  std::string DosPath(const std::string& name) const;

  std::unique_ptr<TempMachine> m_machine;
  std::string m_dir;  // the host directory of the test's files, inside the machine's
};

}  // namespace archive_test
