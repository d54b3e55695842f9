// One entry of an archive: its 346-byte header and, during extraction, the output file
// it is written to.
//
// Entry header, little-endian, no gaps:
//     0  4  "mfen"                 276  4  uncompressed size
//     4  2  format version (1)     280  4  stored size (data bytes after the header)
//     6  2  header size (346)      284  4  checksum of the uncompressed bytes; 0: none
//     8  4  modification time      288  4  reserved
//    12  4  reserved               292  4  method: 2 stored, 4 deflate
//    16 260 file name, NUL-ended   296  4  method parameter
//                                  300  2  destination number (signed)
//                                  302  2  attributes (low byte applied)
//                                  304  2  continuation flag
//                                  306 40  text, NUL-ended
#pragma once

#include "archive/multi_file.h"

class ArchiveReader;

class ArchiveEntry : public MultiFile {
 public:
  enum {
    kHeaderSize = 346,
    kNameSize = 260,
    kTextSize = 40,
    kMethodStored = 2,
    kMethodDeflate = 4,
  };

  ArchiveEntry();
  // An entry whose next-header offset starts at the reader's first-entry offset.
  explicit ArchiveEntry(ArchiveReader& reader);
  ~ArchiveEntry() override;

  // Reads the next 346-byte header from `reader` with its RawRead. Returns 346, or 0 at
  // the end of the archive (fewer bytes left; the header is then left unchanged). Throws
  // CMultiFileException cause 3 when the bytes do not start with "mfen".
  UINT ReadHeader(ArchiveReader& reader);

  using NamedFile::Create;
  // Creates the file at the output path, untranslated, with bytes written and checksum
  // reset to 0. Throws as NamedFile::Create.
  void Create();
  // Copies at most 260 characters of `path` as the output path.
  void SetOutputPath(LPCSTR path);
  LPCSTR GetOutputPath() const { return m_szOutputPath; }
  // For a plain source file named by the entry name: its modification time, attribute
  // byte and size go into the header. Throws CFileException fileNotFound when the file
  // has no status.
  void FillFromFile();
  // Gives the output file the header's modification time and attribute byte. Throws the
  // framework file exception of a failed status change.
  void ApplyTimeAndAttributes();

  // ---- Header fields ----------------------------------------------------------------
  const BYTE* GetHeader() const { return m_header; }
  // Replaces the whole header and takes the entry name and text from it.
  void SetHeader(const BYTE* header);
  BOOL HasMagic() const;
  DWORD GetTime() const { return GetU32(8); }
  void SetTime(DWORD t) { SetU32(8, t); }
  // The name field, and the file-name part of it (after the last backslash, slash or
  // colon) that extraction uses.
  CString GetName() const { return m_strName; }
  CString GetFileNamePart() const;
  // Stores at most 259 characters.
  void SetName(LPCSTR name);
  DWORD GetSize() const { return GetU32(276); }
  void SetSize(DWORD size) { SetU32(276, size); }
  DWORD GetStoredSize() const { return GetU32(280); }
  void SetStoredSize(DWORD size) { SetU32(280, size); }
  DWORD GetCrc() const { return GetU32(284); }
  void SetCrc(DWORD crc) { SetU32(284, crc); }
  DWORD GetMethod() const { return GetU32(292); }
  void SetMethod(DWORD method) { SetU32(292, method); }
  DWORD GetMethodParameter() const { return GetU32(296); }
  void SetMethodParameter(DWORD parameter) { SetU32(296, parameter); }
  SHORT GetDestination() const { return static_cast<SHORT>(GetU16(300)); }
  void SetDestination(SHORT destination) { SetU16(300, static_cast<WORD>(destination)); }
  WORD GetAttributes() const { return GetU16(302); }
  void SetAttributes(WORD attributes) { SetU16(302, attributes); }
  WORD GetContinuation() const { return GetU16(304); }
  void SetContinuation(WORD flag) { SetU16(304, flag); }
  CString GetText() const { return m_strText; }
  // Stores at most 39 characters.
  void SetText(LPCSTR text);

  LONG m_nNextHeader;  // logical offset of the following header; 0: not yet known
  char m_szOutputPath[MAX_PATH + 1];
  BYTE m_header[kHeaderSize];
  CString m_strName;
  CString m_strText;

 private:
  DWORD GetU32(int at) const;
  WORD GetU16(int at) const;
  void SetU32(int at, DWORD v);
  void SetU16(int at, WORD v);
  void SetChars(int at, int size, LPCSTR text);
  CString GetChars(int at, int size) const;
};
