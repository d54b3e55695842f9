// Makes archives that ArchiveReader reads: the same headers, checksum and codecs, in the
// compress direction.
//
// Use: AddFile for each file, then Compress (every file is encoded once, into a spool
// beside the archive), Plan (where the volumes end), Write (the volumes are written
// beside their names, then renamed into place). Each file becomes a stored entry (method
// 2) or a deflate entry (method 4): an empty file, a file asked to be stored and a file
// that deflate does not make smaller are stored. Volume 1 has the archive's name; each
// further volume the name of the one before, lower-cased, with its last character
// incremented.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/archive_entry.h"

class ArchiveWriter {
 public:
  enum Method { methodStored, methodDeflate, methodBest };

  ArchiveWriter();
  // Removes the spool and any volume not yet renamed into place.
  ~ArchiveWriter();

  // Adds the file `source` as an entry named `name` (null: the source's file-name part)
  // with the given destination number and text field (at most 39 characters kept).
  void AddFile(LPCSTR source, LPCSTR name, SHORT destination, LPCSTR text, Method method);

  // Encodes the files added into a spool beside `path`, the archive's first volume.
  // Returns FALSE, with GetError() saying why, for a file or archive larger than the
  // format holds, or a name longer than 259 characters. Throws the framework file
  // exceptions of the files read and written.
  BOOL Compress(LPCSTR path);
  // Plans volumes of at most `firstSize` bytes for the first and `size` for the others
  // (0: no limit). Returns FALSE, with GetError(), when the entries cannot be split so
  // or the volume names run out of characters.
  BOOL Plan(DWORD firstSize, DWORD size);
  // Writes the planned volumes and renames them into place; removes the spool. Throws
  // the framework file exceptions; nothing is left under a volume's name then, except
  // volumes already renamed when a later rename fails.
  void Write();

  int GetEntryCount() const { return static_cast<int>(m_members.size()); }
  // The sum of the entries' uncompressed sizes.
  uint64_t GetTotalSize() const;
  int GetVolumeCount() const { return static_cast<int>(m_volumes.size()); }
  CString GetVolumePath(int index) const { return m_volumes[index].path; }
  DWORD GetVolumeSize(int index) const { return m_volumes[index].size; }
  // The header of entry `index` as it is written (after Plan).
  const ArchiveEntry& GetEntry(int index) const { return *m_members[index].entry; }
  const CString& GetError() const { return m_strError; }

 private:
  struct Member {
    CString source;
    CString name;
    CString text;
    SHORT destination;
    Method method;
    std::unique_ptr<ArchiveEntry> entry;  // the header, once compressed
  };
  struct Volume {
    CString path;
    CString temp;
    DWORD size;
  };

  void CompressMember(Member& member, MultiFile& spool);
  void WriteVolume(const Volume& volume, uint64_t from, uint64_t to, NamedFile& spool,
                   size_t& entry, std::vector<BYTE>& buffer);
  void RemoveTemporaries();

  std::vector<Member> m_members;
  std::vector<Volume> m_volumes;
  std::vector<uint64_t> m_starts;  // logical offset of each entry's header
  CString m_strPath;
  CString m_strSpool;
  CString m_strError;
};
