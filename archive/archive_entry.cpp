/*
 * Keeps an archive entry's header as raw little-endian bytes at fixed offsets. SetHeader, SetName
 * and SetText keep the name and text strings in step with those bytes. A new entry starts with the
 * magic, version 1 and header size 346, and ReadHeader fills one from the archive. For extraction,
 * the output path is set, Create opens the file and resets the write counters, and
 * ApplyTimeAndAttributes gives the file the header's time and attributes.
 */
#include "archive/archive_entry.h"

#include <cstring>

#include "archive/archive_reader.h"
#include "errors/exceptions.h"

namespace {

// Attribute bits a file can carry: read-only, hidden, system, archive.
const WORD kFileAttributeBits = 0x27;

}  // namespace

ArchiveEntry::ArchiveEntry() : m_nNextHeader(0) {
  m_szOutputPath[0] = '\0';
  std::memset(m_header, 0, sizeof m_header);
  std::memcpy(m_header, "mfen", 4);
  SetU16(4, 1);
  SetU16(6, kHeaderSize);
}

ArchiveEntry::ArchiveEntry(ArchiveReader& reader) : ArchiveEntry() {
  m_nNextHeader = reader.m_nFirstEntry;
}

ArchiveEntry::~ArchiveEntry() = default;

UINT ArchiveEntry::ReadHeader(ArchiveReader& reader) {
  BYTE header[kHeaderSize];
  // The header is read into a local buffer and checked before it is copied, so a short read or a
  // wrong magic leaves this entry's header unchanged.
  if (reader.RawRead(header, kHeaderSize) < kHeaderSize) return 0;
  if (std::memcmp(header, "mfen", 4) != 0) throw new CMultiFileException(3);
  SetHeader(header);
  return kHeaderSize;
}

void ArchiveEntry::SetHeader(const BYTE* header) {
  std::memcpy(m_header, header, kHeaderSize);
  m_strName = GetChars(16, kNameSize);
  m_strText = GetChars(306, kTextSize);
}

BOOL ArchiveEntry::HasMagic() const { return std::memcmp(m_header, "mfen", 4) == 0; }

void ArchiveEntry::Create() {
  NamedFile::Create(m_szOutputPath, TRUE);
  m_nBytesWritten = 0;
  m_checksum.Reset();
}

void ArchiveEntry::SetOutputPath(LPCSTR path) {
  // strncpy leaves no NUL when the path has 260 characters or more, so the extra byte is set by
  // hand; a 300-character path keeps its first 260.
  std::strncpy(m_szOutputPath, path, MAX_PATH);
  m_szOutputPath[MAX_PATH] = '\0';
}

void ArchiveEntry::FillFromFile() {
  CFileStatus status;
  if (!CFile::GetStatus(m_strName, status)) {
    AfxThrowFileException(CFileException::fileNotFound, -1, m_strName);
  }
  SetTime(static_cast<DWORD>(status.m_mtime.GetTime()));
  // The high byte of the field is kept and the low byte is replaced: 0x0100 with a file attribute
  // of 0x21 gives 0x0121.
  SetAttributes(static_cast<WORD>((GetAttributes() & 0xFF00) | status.m_attribute));
  SetSize(static_cast<DWORD>(status.m_size));
}

void ArchiveEntry::ApplyTimeAndAttributes() {
  CFileStatus status;
  if (!CFile::GetStatus(m_szOutputPath, status)) {
    AfxThrowFileException(CFileException::fileNotFound, -1, m_szOutputPath);
  }
  status.m_mtime = CTime(static_cast<time_t>(GetTime()));
  // Only the bits a file can carry: a directory or volume bit in damaged data is not
  // passed on.
  status.m_attribute = static_cast<BYTE>(GetAttributes() & kFileAttributeBits);
  CFile::SetStatus(m_szOutputPath, status);
}

CString ArchiveEntry::GetFileNamePart() const {
  // Cuts at the last separator: dir\sub/a.txt gives a.txt, C:x gives x, and a name without a
  // separator stays whole.
  int cut = -1;
  for (int i = 0; i < m_strName.GetLength(); ++i) {
    char c = m_strName[i];
    if (c == '\\' || c == '/' || c == ':') cut = i;
  }
  return m_strName.Mid(cut + 1);
}

void ArchiveEntry::SetName(LPCSTR name) {
  SetChars(16, kNameSize, name);
  m_strName = GetChars(16, kNameSize);
}

void ArchiveEntry::SetText(LPCSTR text) {
  SetChars(306, kTextSize, text);
  m_strText = GetChars(306, kTextSize);
}

DWORD ArchiveEntry::GetU32(int at) const {
  return DWORD{m_header[at]} | DWORD{m_header[at + 1]} << 8 | DWORD{m_header[at + 2]} << 16 |
         DWORD{m_header[at + 3]} << 24;
}

WORD ArchiveEntry::GetU16(int at) const {
  return static_cast<WORD>(m_header[at] | m_header[at + 1] << 8);
}

void ArchiveEntry::SetU32(int at, DWORD v) {
  for (int i = 0; i < 4; ++i) m_header[at + i] = static_cast<BYTE>(v >> (8 * i));
}

void ArchiveEntry::SetU16(int at, WORD v) {
  m_header[at] = static_cast<BYTE>(v);
  m_header[at + 1] = static_cast<BYTE>(v >> 8);
}

void ArchiveEntry::SetChars(int at, int size, LPCSTR text) {
  // The whole field is cleared first so no old characters remain. Null text stores an empty field,
  // and a 50-character text keeps 39 characters and a NUL.
  std::memset(m_header + at, 0, size);
  size_t n = text ? std::strlen(text) : 0;
  if (n > static_cast<size_t>(size - 1)) n = size - 1;
  if (n) std::memcpy(m_header + at, text, n);
}

CString ArchiveEntry::GetChars(int at, int size) const {
  const char* p = reinterpret_cast<const char*>(m_header + at);
  return CString(p, static_cast<int>(strnlen(p, size)));
}
