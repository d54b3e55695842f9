// Reads an archive: the volume header, then one entry after another, extracting each
// entry's data through its codec into the entry's output file.
//
// Volumes: each starts with an 8-byte header ("mflh" and 4 bytes not interpreted); entries
// follow from offset 8, header and data, with no table and no end record: the archive ends
// where a header read finds fewer than 346 bytes. Only entry data runs from one volume into
// the next; OnEnd, overridden by a subclass, opens the next volume when a data read comes
// up short.
//
// The reader always goes on at the header after an entry's stored data, whatever the codec
// used of it: data an entry's codec left unread, and data of an entry not extracted at
// all, are read through (so volume changes happen as they would have) before the next
// header is read.
//
// When the way to the next header fails (a damaged header or volume header, an archive
// cut short, a volume that cannot be opened) the reader stays failed: every later
// NextEntry, Extract and Test throws the same again, until OpenArchive starts afresh.
// A failure inside one entry's data (unknown method, damaged stream, checksum mismatch)
// leaves the reader able to go on with the next entry.
#pragma once

#include "archive/archive_entry.h"
#include "archive/multi_file.h"

class CodecStream;

class ArchiveReader : public MultiFile {
 public:
  enum { kBoundarySize = 4096, kArchiveHeaderSize = 8 };

  ArchiveReader();
  ~ArchiveReader() override;

  // Asks the codec of the entry being extracted to abort; nothing else.
  void Abort() override;
  void OnBoundary() override;

  // An entry bound to this reader. The caller deletes it.
  virtual ArchiveEntry* NewEntry();
  // 2: a new StoredCodec, 4: a new DeflateCodec, anything else: none (null). The
  // parameter is not used. The caller deletes the codec.
  virtual CodecStream* CreateCodec(DWORD method, DWORD parameter);

  // Opens `path` untranslated and reads its archive header; the position after it is the
  // first-entry offset. Throws as OpenRead and ReadHeader.
  void OpenArchive(LPCSTR path);
  // Reads the 8-byte archive header of the current volume. Returns 8. Throws
  // CFileException endOfFile for fewer bytes, CMultiFileException cause 2 for another
  // magic.
  UINT ReadHeader();
  // Reads the next entry header into `entry` (pass the same entry each time: what is left
  // of the previous entry's data is read through first, with `entry` as current entry).
  // With `seek`, positions the file at the entry's next-header offset first instead.
  // Returns true when an entry was read, false at the end of the archive. Throws as
  // ArchiveEntry::ReadHeader and SkipEntry, and the reader stays failed.
  BOOL NextEntry(ArchiveEntry& entry, BOOL seek);
  // Extracts `entry`'s data into its output file, sets the file's time and attributes and
  // compares the checksum. Throws CMultiFileException cause 1 for an unknown method (the
  // output file has been created empty), cause 5 for a checksum mismatch (the whole file
  // written); CUserException when the codec was asked to abort (the file complete and
  // closed); codec, read and write failures as they come.
  void Extract(ArchiveEntry& entry);

  // Decodes `entry`'s data without writing it anywhere and compares the checksum. Returns
  // the checksum of the decoded bytes. Throws as Extract, without the output file.
  DWORD Test(ArchiveEntry& entry);
  // Reads through what is left of the data of the entry last delivered by NextEntry, with
  // `entry` as current entry, so that volume changes happen. Throws CFileException
  // endOfFile when the archive ends first, and what Read throws.
  void SkipEntry(ArchiveEntry& entry);
  // Bytes of the last delivered entry's data not yet read.
  DWORD GetDataLeft() const;

  CodecStream* m_pCodec;          // owned, while one entry is extracted
  ArchiveEntry* m_pCurrentEntry;  // borrowed, while one entry is read
  LONG m_nFirstEntry;
  LONG m_bExtracting;

 protected:
  // Runs the entry's codec from this reader into `sink` and reads through the rest of the
  // entry's data. Returns whether the codec was asked to abort.
  BOOL Decode(ArchiveEntry& entry, CFile* sink);

  DWORD m_dwDataStart;  // bytes read when the last delivered entry's data began
  DWORD m_dwDataSize;   // its stored size

 private:
  // Throws the failure the reader is in, if any.
  void CheckFailed() const;
  // Records `e` as the reader's failure.
  void Fail(CException* e);

  enum FailureKind { kNone, kArchive, kFile };
  FailureKind m_failure;
  int m_nFailureCause;

 private:
  class Extraction;
};
