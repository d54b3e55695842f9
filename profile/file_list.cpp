/*
 * Owns the FileEntry lines read from each group's file section (the section is named after the
 * group), placed in copy order by AddSorted as they are read. RequiredSpace sums each line's own
 * estimate.
 */
#include "profile/file_list.h"

#include <cstdint>

#include "profile/component_group_map.h"
#include "profile/file_entry.h"
#include "profile/profile_entry.h"

FileList::FileList() : CPtrList(10) {}

FileList::~FileList() {
  POSITION pos = GetHeadPosition();
  while (pos) delete static_cast<FileEntry*>(GetNext(pos));
  RemoveAll();
}

void FileList::AddSorted(FileEntry* entry) {
  POSITION pos = GetHeadPosition();
  while (pos) {
    POSITION at = pos;
    const FileEntry* line = static_cast<const FileEntry*>(GetNext(pos));
    // Finds the first line that must follow the new one: a higher diskette, or the same diskette
    // when that line continues and the new one does not. Because the test is strict, equal lines
    // go after existing ones: adding a non-continuing d2 to [d1, continuing d2] gives [d1, d2,
    // continuing d2].
    if (line->m_nDiskette > entry->m_nDiskette ||
        (line->m_nDiskette == entry->m_nDiskette && line->m_bContinues && !entry->m_bContinues)) {
      InsertBefore(at, entry);
      return;
    }
  }
  AddTail(entry);
}

void FileList::Load(const char* scriptPath, const ComponentGroupMap& groups) {
  POSITION groupPos = groups.GetStartPosition();
  while (groupPos) {
    CString groupName;
    void* value;
    groups.GetNextAssoc(groupPos, groupName, value);
    auto* group = static_cast<ComponentGroup*>(value);

    ProfileKeyList list(groupName);
    list.m_strFileName = scriptPath;
    ProfileString entry;
    // Numeric fields keep the previous line's value when a line lacks them.
    LONG size = 0;
    // These values carry over between lines of one group but start again at zero for each group.
    SHORT kind = 0, fileCount = 0, diskette = 0, destination = 0;
    for (BOOL more = list.First(entry); more; more = list.Next(entry)) {
      entry.Read();
      ExtractLong(size, entry.m_strValue, 0, '|');
      ExtractShort(kind, entry.m_strValue, 1, '|');
      ExtractShort(fileCount, entry.m_strValue, 2, '|');
      ExtractShort(diskette, entry.m_strValue, 3, '|');
      ExtractShort(destination, entry.m_strValue, 4, '|');
      auto* line = new FileEntry;
      line->m_strName = entry.m_strKey;
      line->m_nSize = size;
      line->m_nKind = kind;
      line->m_nFileCount = fileCount;
      // A negative diskette field marks a line that runs on: -3 means diskette 3, continuing.
      line->m_bContinues = diskette < 0;
      line->m_nDiskette = diskette < 0 ? -diskette : diskette;
      line->m_nDestination = destination;
      line->m_pGroup = group;
      AddSorted(line);
    }
  }
}

LONG FileList::RequiredSpace(LONG clusterSize, BOOL all) const {
  // Summed in 64 bits and narrowed only once, at the end.
  int64_t total = 0;
  POSITION pos = GetHeadPosition();
  while (pos) {
    const FileEntry* line = static_cast<const FileEntry*>(GetNext(pos));
    if (all || line->IsSelected()) total += line->RequiredSpace(clusterSize);
  }
  return static_cast<LONG>(total);
}
