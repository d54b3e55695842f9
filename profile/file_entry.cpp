/*
 * Handles volume changes and the space estimate of a script file line; the disk-prompt hook is one
 * static pointer shared by every line and is null until assigned.
 */
#include "profile/file_entry.h"

#include <cstdint>

#include "archive/volume_name.h"
#include "profile/component_group_map.h"

FileEntry::SourceLocator FileEntry::s_pfnLocateSource = nullptr;

FileEntry::FileEntry() = default;
FileEntry::~FileEntry() = default;

BOOL FileEntry::OnEnd() {
  if (IsOpen()) Close();
  if (m_pCurrentEntry == nullptr || m_pCurrentEntry->GetContinuation() == 0) return TRUE;
  CString name = NextVolumeName(FileNamePart(m_strPath));
  ++m_nDiskette;
  CString path;
  if (s_pfnLocateSource == nullptr || !s_pfnLocateSource(name, m_nDiskette, path)) {
    AfxThrowUserException();
  }
  OpenRead(path, TRUE);
  ReadHeader();
  return FALSE;
}

BOOL FileEntry::IsSelected() const { return m_pGroup && m_pGroup->m_bSelected; }

LONG FileEntry::RequiredSpace(LONG clusterSize) const {
  int64_t size = m_nSize;
  // With a cluster size of 512, one file of 1000 bytes needs 2 clusters, 1024 bytes; 4 files
  // totalling 10000 bytes need 10000 + 512 x 4 / 2 = 11024.
  if (m_nFileCount > 1) return static_cast<LONG>(size + int64_t{clusterSize} * m_nFileCount / 2);
  if (clusterSize == 0) return m_nSize;
  int64_t clusters = (size + clusterSize - 1) / clusterSize;
  return static_cast<LONG>(clusters * clusterSize);
}
