/*
 * Reads a file's version resource into an owned buffer with the platform's version functions
 * (Load), takes the file version from the fixed file information in that buffer (GetVersion), and
 * compares two loaded objects by packing each version into one 64-bit number (IsNewerThan).
 * GetVersion returns true only after a successful Load.
 */
#include "install/file_version_info.h"

#include <cstring>

namespace {

// The version as one number, most significant part first; 0 when it cannot be read.
unsigned long long VersionKey(const FileVersionInfo& info) {
  WORD major = 0, minor = 0, build = 0, revision = 0;
  info.GetVersion(major, minor, build, revision);
  return (static_cast<unsigned long long>(major) << 48) | (static_cast<unsigned long long>(minor) << 32) |
         (static_cast<unsigned long long>(build) << 16) | revision;
}

}  // namespace

FileVersionInfo::FileVersionInfo() : m_pData(nullptr) {}

FileVersionInfo::~FileVersionInfo() { delete[] m_pData; }

BOOL FileVersionInfo::Load(LPCSTR path) {
  // Freeing the old data first means a failed reload leaves nothing loaded, not the previous
  // file's data.
  delete[] m_pData;
  m_pData = nullptr;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return FALSE;
  BYTE* data = new BYTE[size + 1];
  std::memset(data, 0, size + 1);
  if (!GetFileVersionInfoA(path, handle, size, data)) {
    delete[] data;
    return FALSE;
  }
  m_pData = data;
  return TRUE;
}

BOOL FileVersionInfo::GetVersion(WORD& major, WORD& minor, WORD& build, WORD& revision) const {
  if (!m_pData) return FALSE;
  LPVOID value = nullptr;
  UINT length = 0;
  // The "\\" query asks for the root block, the fixed file information. A block shorter than the
  // structure is refused, so the copy below never reads past it.
  if (!VerQueryValueA(m_pData, "\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO)) {
    return FALSE;
  }
  VS_FIXEDFILEINFO fixed;
  // The structure is copied into a local rather than read through the returned pointer, so the
  // pointer's alignment inside the buffer does not matter.
  std::memcpy(&fixed, value, sizeof fixed);
  major = HIWORD(fixed.dwFileVersionMS);
  minor = LOWORD(fixed.dwFileVersionMS);
  build = HIWORD(fixed.dwFileVersionLS);
  revision = LOWORD(fixed.dwFileVersionLS);
  return TRUE;
}

BOOL FileVersionInfo::IsNewerThan(const FileVersionInfo& other) const {
  return VersionKey(*this) > VersionKey(other);
}
