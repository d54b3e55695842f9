/*
 * Implements Path by splitting the stored string into drive, directory, name and extension with
 * _splitpath, changing one part and joining them again with _makepath; every setter follows that
 * split-change-rebuild round. File-system questions act on the whole string or on the Root of its
 * drive. IsDirectory probes by switching the current directory and back. Free space and cluster
 * size come from one 32-bit disk query.
 */
#include "common/path.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "platform/kernel/crt.h"

// Each split part has room for a whole path.
struct Path::Parts {
  char drive[MAX_PATH] = {};
  char dir[MAX_PATH] = {};
  char fname[MAX_PATH] = {};
  char ext[MAX_PATH] = {};
};

namespace {

// Drops one trailing backslash only: "C:\VARNOK\" gives "C:\VARNOK", and "C:\" gives "C:".
CString WithoutTrailingBackslash(const CString& text) {
  CString result = text;
  if (!result.IsEmpty() && result[result.GetLength() - 1] == '\\')
    result = result.Left(result.GetLength() - 1);
  return result;
}

// An empty text becomes "\"; any other text gains a backslash only when it lacks one.
CString WithTrailingBackslash(const char* text) {
  CString result = text;
  if (result.IsEmpty() || result[result.GetLength() - 1] != '\\') result += '\\';
  return result;
}

}  // namespace

Path::Path(int kind) {
  char buffer[MAX_PATH + 1] = {};
  switch (kind) {
    case kCurrentDirectory:
      if (GetCurrentDirectoryA(sizeof buffer, buffer)) m_strPath = WithTrailingBackslash(buffer);
      break;
    case kWindowsDirectory:
      if (GetWindowsDirectoryA(buffer, sizeof buffer)) m_strPath = WithTrailingBackslash(buffer);
      break;
    case kSystemDirectory:
      if (GetSystemDirectoryA(buffer, sizeof buffer)) m_strPath = WithTrailingBackslash(buffer);
      break;
    case kProgramDirectory:
      // The module file name with its file-name part emptied leaves the program's folder, such as
      // "C:\SETUP\_QUENDEL.EXE" becoming "C:\SETUP\".
      SetToModuleFile();
      SetFileName("");
      break;
    case kTempDirectory:
      if (GetTempPathA(sizeof buffer, buffer)) m_strPath = WithTrailingBackslash(buffer);
      break;
    default:
      break;
  }
}

Path::Parts Path::Split() const {
  Parts parts;
  _splitpath(m_strPath, parts.drive, parts.dir, parts.fname, parts.ext);
  return parts;
}

void Path::Rebuild(const Parts& parts) {
  char buffer[4 * MAX_PATH + 8] = {};
  _makepath(buffer, parts.drive, parts.dir, parts.fname, parts.ext);
  m_strPath = buffer;
}

// Copies `text` into a split part, cutting it to the part's size.
static void SetPart(char* part, const char* text) { lstrcpynA(part, text ? text : "", MAX_PATH); }

CString Path::GetDrive() const {
  CString drive = Split().drive;
  // The split keeps the colon with the letter; removing it turns "C:" into "C".
  drive.Remove(':');
  return drive;
}

CString Path::GetDirectory() const { return WithoutTrailingBackslash(Split().dir); }

CString Path::GetFolder() const {
  CString drive = GetDrive();
  CString folder = drive.IsEmpty() ? CString() : drive + ":";
  return folder + GetDirectory();
}

CString Path::GetFileName() const {
  Parts parts = Split();
  return CString(parts.fname) + parts.ext;
}

CString Path::GetBaseName() const { return Split().fname; }

CString Path::GetExtension() const {
  CString ext = Split().ext;
  if (!ext.IsEmpty() && ext[0] == '.') ext = ext.Mid(1);
  return ext;
}

void Path::SetToModuleFile() {
  char buffer[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  m_strPath = buffer;
}

void Path::SetDrive(const char* letter) {
  Parts parts = Split();
  SetPart(parts.drive, letter);
  Rebuild(parts);
}

void Path::SetDirectory(const char* directory) {
  Parts parts = Split();
  SetPart(parts.dir, directory);
  Rebuild(parts);
}

// The backslash added to `folder` makes its last name split as a directory: "D:\APP" gives drive
// "D:" and directory "\APP\", while the path's own name and extension stay.
void Path::SetFolder(const char* folder) {
  Parts target = Split();
  Parts source;
  _splitpath(WithTrailingBackslash(folder), source.drive, source.dir, source.fname, source.ext);
  SetPart(target.drive, source.drive);
  SetPart(target.dir, source.dir);
  Rebuild(target);
}

void Path::SetBaseName(const char* name) {
  Parts parts = Split();
  SetPart(parts.fname, name);
  Rebuild(parts);
}

void Path::SetExtension(const char* ext) {
  Parts parts = Split();
  SetPart(parts.ext, ext);
  Rebuild(parts);
}

// Splitting `name` keeps only its name and extension, so "SUB\A.TXT" sets "A.TXT"; an empty or
// null name clears both.
void Path::SetFileName(const char* name) {
  Parts parts = Split();
  Parts source;
  _splitpath(name ? name : "", source.drive, source.dir, source.fname, source.ext);
  SetPart(parts.fname, source.fname);
  SetPart(parts.ext, source.ext);
  Rebuild(parts);
}

// The new level is joined after the current directory with a backslash between them, so "\VARNOK\"
// plus "BIN" builds the directory part "\VARNOK\BIN".
void Path::AppendDirectory(const char* name) {
  if (!name || !*name) return;
  Parts parts = Split();
  CString dir = WithTrailingBackslash(parts.dir) + name;
  SetPart(parts.dir, dir);
  Rebuild(parts);
}

// Example: "\VARNOK\BIN\" trims to "\VARNOK\BIN", "BIN" is removed and "\VARNOK\" kept; "\" or a
// directory without a backslash cannot go up.
BOOL Path::Up(CString* removed) {
  Parts parts = Split();
  CString dir = WithoutTrailingBackslash(parts.dir);
  int slash = dir.ReverseFind('\\');
  if (dir.IsEmpty() || slash < 0) return FALSE;
  if (removed) *removed = dir.Mid(slash + 1);
  SetPart(parts.dir, dir.Left(slash + 1));
  Rebuild(parts);
  return TRUE;
}

CString Path::Root() const {
  CString drive = GetDrive();
  return drive.IsEmpty() ? CString("\\") : drive + ":\\";
}

BOOL Path::Exists() const {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(m_strPath, &data);
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(find);
  return TRUE;
}

BOOL Path::HasEntries() const {
  Path pattern(*this);
  // Replacing the file-name part means a path that names a file asks about that file's folder.
  pattern.SetFileName("*.*");
  return pattern.Exists();
}

BOOL Path::IsDirectory() const {
  char previous[MAX_PATH + 1] = {};
  // Only drive and directory are tested; if the current directory could not be read first, it
  // stays on the tested folder.
  DWORD had = GetCurrentDirectoryA(sizeof previous, previous);
  Parts parts = Split();
  char folder[4 * MAX_PATH + 8] = {};
  _makepath(folder, parts.drive, parts.dir, nullptr, nullptr);
  BOOL ok = SetCurrentDirectoryA(folder);
  if (ok && had) SetCurrentDirectoryA(previous);
  return ok;
}

BOOL Path::Delete(BOOL clearReadOnly) const {
  if (clearReadOnly) {
    // DeleteFile refuses read-only files, so the attribute is cleared first; a failed attribute
    // query skips this step.
    DWORD attributes = GetFileAttributesA(m_strPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA(m_strPath, attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  return DeleteFileA(m_strPath);
}

BOOL Path::MoveTo(const char* target) const { return MoveFileA(m_strPath, target); }

long Path::ModificationTime() const {
  struct _stat status;
  if (_stat(m_strPath, &status) != 0) return 0;
  return static_cast<long>(status.st_mtime);
}

BOOL Path::CreateDirectory(BOOL recursive) const {
  CString text = WithoutTrailingBackslash(m_strPath);
  // Example for "C:\A\B\" with C:\A missing: _mkdir of "C:\A\B" fails, so "C:\A\" is made first by
  // the same rule, then "C:\A\B\" is tried again without recursion; recursion stops at an existing
  // parent, at the latest the drive root.
  if (_mkdir(text) == 0) return TRUE;
  Path directory(text + "\\");
  // A failed _mkdir on a folder that already exists still counts as success.
  if (directory.IsDirectory()) return TRUE;
  if (!recursive) return FALSE;
  int slash = text.ReverseFind('\\');
  if (slash < 0) return FALSE;
  Path parent(text.Left(slash) + "\\");
  if (!parent.CreateDirectory(TRUE)) return FALSE;
  return directory.CreateDirectory(FALSE);
}

void Path::EnsureDirectory(BOOL recursive) const {
  if (!CreateDirectory(recursive)) CFileException::ThrowErrno(errno, m_strPath);
}

BOOL Path::MakeUniqueName(BOOL retry, int attempts) {
  // With `attempts` zero or less the loop never runs, the name is unchanged and the result is
  // false.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    SetBaseName(MakeTempName(8));
    if (!Exists() || !retry) return TRUE;
  }
  return FALSE;
}

namespace {

// Bytes per cluster and free bytes of a drive root, 32-bit as the platform counts them;
// false when the query fails.
bool QueryDiskSpace(const char* root, DWORD* clusterBytes, DWORD* freeBytes) {
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters))
    return false;
  *clusterBytes = sectorsPerCluster * bytesPerSector;
  *freeBytes = freeClusters * *clusterBytes;
  return true;
}

}  // namespace

DWORD Path::FreeBytes() const {
  DWORD clusterBytes = 0, freeBytes = 0;
  return QueryDiskSpace(Root(), &clusterBytes, &freeBytes) ? freeBytes : 0;
}

DWORD Path::ClusterBytes() const {
  DWORD clusterBytes = 0, freeBytes = 0;
  return QueryDiskSpace(Root(), &clusterBytes, &freeBytes) ? clusterBytes : 0;
}

UINT Path::DriveType() const { return GetDriveTypeA(Root()); }

BOOL Path::IsRemovable() const { return DriveType() == DRIVE_REMOVABLE; }
