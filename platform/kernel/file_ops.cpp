// Deleting, moving and copying files, and their attributes.
#include "platform/kernel/file_ops.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

using platform::Fail;
using platform::Machine;

namespace {

// The host path and status of an existing file or directory named by a DOS path.
// Returns 0 or the Windows error.
DWORD Existing(LPCSTR dos, std::string* host, struct stat* st) {
  // DosToHost errors for bad names are returned unchanged; only stat failures are mapped here.
  if (DWORD err = platform::DosToHost(dos, host)) return err;
  if (stat(host->c_str(), st) != 0) {
    // A missing file and a missing directory on the way both go through MissingFileError, which
    // chooses by whether the parent exists. Other stat errors use the errno table.
    return errno == ENOENT || errno == ENOTDIR ? platform::MissingFileError(*host)
                                               : platform::Win32FromErrno(errno);
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  // Identity is device plus inode, so two names of one file count as the same, such as another
  // case of the name on a case-insensitive host, or a hard link.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

char DriveLetterOf(const std::string& host) {
  // A path on no machine drive gets 0, so two such paths count as the same drive.
  const platform::Drive* drive = Machine::Current().DriveOfHost(host);
  return drive ? drive->letter : 0;
}

// Whether an existing target may be replaced: 0 or the Windows error.
DWORD CheckReplace(const std::string& host, const struct stat& st) {
  // A directory or a read-only target is refused before the sharing check, so it reports
  // ERROR_ACCESS_DENIED even when the file is also open.
  if (S_ISDIR(st.st_mode) || platform::IsReadOnly(st)) return ERROR_ACCESS_DENIED;
  return platform::CheckRemovable(host, st);
}

// Puts the file at host `from` (size `size`) at host `to` (which holds `replaced` bytes
// now): rename where the host allows it, else copy beside the target and delete.
// The drives' use follows. Returns 0 or the Windows error.
DWORD PlaceFile(const std::string& from, const std::string& to, uint64_t size, uint64_t replaced,
                bool copy_allowed) {
  Machine& machine = Machine::Current();
  bool same_drive = DriveLetterOf(from) == DriveLetterOf(to);
  if (!same_drive) {
    if (!copy_allowed) return ERROR_NOT_SAME_DEVICE;
    // Only growth is reserved. Moving 100 bytes over a 30-byte file reserves 70; moving them over
    // a 300-byte file reserves nothing, and 200 are released at the end.
    if (size > replaced) {
      if (DWORD err = machine.Reserve(to, size - replaced)) return err;
    }
  }
  // undo gives back exactly what was reserved above, so a failed rename or copy leaves the drives'
  // use as it was.
  auto undo = [&] {
    if (!same_drive && size > replaced) machine.Release(to, size - replaced);
  };
  if (rename(from.c_str(), to.c_str()) != 0) {
    // Only a cross-device rename falls back to copying, and only with copy_allowed. EXDEV can
    // happen within one drive letter too, when its host paths lie on different devices.
    if (errno != EXDEV || !copy_allowed) {
      DWORD err = platform::Win32FromErrno(errno);
      undo();
      return err;
    }
    if (DWORD err = platform::CopyHostFile(from, to)) {
      undo();
      return err;
    }
    // The copy is already complete at the target when the source is unlinked, and the result of
    // the unlink is not checked.
    unlink(from.c_str());
  }
  if (same_drive) {
    // On one drive the moved bytes stay counted, and only the overwritten file's bytes are freed.
    machine.Release(to, replaced);
  } else {
    // Across drives, growth was reserved at the target, so only shrinkage is released there; the
    // source drive gets the whole size back.
    if (replaced > size) machine.Release(to, replaced - size);
    machine.Release(from, size);
  }
  return 0;
}

}  // namespace

namespace platform {

BOOL MoveFileWithFlags(LPCSTR from, LPCSTR to, DWORD flags) {
  std::string source;
  struct stat st;
  if (DWORD err = Existing(from, &source, &st)) return Fail(err, FALSE);
  std::string target;
  if (DWORD err = DosToHost(to, &target)) return Fail(err, FALSE);
  struct stat parent;
  if (stat(HostParent(target).c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode))
    return Fail(ERROR_PATH_NOT_FOUND, FALSE);

  struct stat existing;
  bool target_exists = stat(target.c_str(), &existing) == 0;
  // A target that is the source itself is not a replacement, for example "A.TXT" to "a.txt" on a
  // case-insensitive host. The target is rebuilt from the name as given, so the rename changes
  // only the case.
  if (target_exists && SameFile(st, existing)) {
    // The same file under another case of its name: rename it to the case given.
    std::string full;
    FullDosPath(to, &full);
    // The last component of the full DOS path is the name as the caller spelled it.
    std::string name = full.substr(full.rfind('\\') + 1);
    target = JoinHost(HostParent(target), DosNameToHost(name));
    target_exists = false;
  }
  // The source must be removable before anything changes.
  if (DWORD err = CheckRemovable(source, st)) return Fail(err, FALSE);
  uint64_t replaced = 0;
  if (target_exists) {
    // A directory never replaces an existing target, even with MOVEFILE_REPLACE_EXISTING.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(st.st_mode))
      return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (DWORD err = CheckReplace(target, existing)) return Fail(err, FALSE);
    replaced = static_cast<uint64_t>(existing.st_size);
  }
  // A directory is only renamed: there is no copy fallback and no space accounting.
  if (S_ISDIR(st.st_mode)) {
    if (DriveLetterOf(source) != DriveLetterOf(target)) return Fail(ERROR_NOT_SAME_DEVICE, FALSE);
    if (rename(source.c_str(), target.c_str()) != 0) return Fail(Win32FromErrno(errno), FALSE);
  } else if (DWORD err = PlaceFile(source, target, static_cast<uint64_t>(st.st_size), replaced,
                                   flags & MOVEFILE_COPY_ALLOWED)) {
    return Fail(err, FALSE);
  }
  Machine::Current().MoveAttributes(source, target);
  return TRUE;
}

}  // namespace platform

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return platform::MoveFileWithFlags(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  std::string host;
  struct stat st;
  if (DWORD err = Existing(lpFileName, &host, &st)) return Fail(err, FALSE);
  if (S_ISDIR(st.st_mode) || platform::IsReadOnly(st)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (DWORD err = platform::CheckRemovable(host, st)) return Fail(err, FALSE);
  if (unlink(host.c_str()) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  Machine::Current().Release(host, static_cast<uint64_t>(st.st_size));
  Machine::Current().ForgetAttributes(host);
  return TRUE;
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string source;
  struct stat st;
  if (DWORD err = Existing(lpExistingFileName, &source, &st)) return Fail(err, FALSE);
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // A source that another handle has open for writing, or opened without FILE_SHARE_READ, gives
  // ERROR_SHARING_VIOLATION.
  if (DWORD err = platform::CheckSharing(st, GENERIC_READ, FILE_SHARE_READ)) return Fail(err, FALSE);
  std::string target;
  if (DWORD err = platform::DosToHost(lpNewFileName, &target)) return Fail(err, FALSE);
  struct stat existing;
  uint64_t replaced = 0;
  if (stat(target.c_str(), &existing) == 0) {
    // Copying a file onto itself is refused before bFailIfExists is even looked at.
    if (SameFile(st, existing)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS, FALSE);
    if (DWORD err = CheckReplace(target, existing)) return Fail(err, FALSE);
    replaced = static_cast<uint64_t>(existing.st_size);
  }
  Machine& machine = Machine::Current();
  uint64_t size = static_cast<uint64_t>(st.st_size);
  // Only growth is reserved, with the same arithmetic as PlaceFile.
  if (size > replaced) {
    if (DWORD err = machine.Reserve(target, size - replaced)) return Fail(err, FALSE);
  }
  if (DWORD err = platform::CopyHostFile(source, target)) {
    if (size > replaced) machine.Release(target, size - replaced);
    // ERROR_FILE_NOT_FOUND from the copy is judged again against the target path, so a missing
    // target directory reports ERROR_PATH_NOT_FOUND.
    return Fail(err == ERROR_FILE_NOT_FOUND ? platform::MissingFileError(target) : err, FALSE);
  }
  if (replaced > size) machine.Release(target, replaced - size);
  // Read-only travels as the permission bits that CopyHostFile copies; the other stored attributes
  // are copied here.
  machine.SetStoredAttributes(target, false, machine.StoredAttributes(source, false));
  return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  std::string host;
  struct stat st;
  if (DWORD err = Existing(lpFileName, &host, &st)) return Fail(err, INVALID_FILE_ATTRIBUTES);
  return platform::AttributesOf(host, st);
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string host;
  struct stat st;
  if (DWORD err = Existing(lpFileName, &host, &st)) return Fail(err, FALSE);
  bool directory = S_ISDIR(st.st_mode);
  if (!directory) {
    // Read-only is the host's write permission; directories keep theirs, as Windows
    // ignores the bit on directories.
    mode_t mode = st.st_mode & 07777;
    // Setting read-only clears all three write bits; clearing it restores only the owner's. For
    // example, 0644 becomes 0444, and clearing read-only then gives 0644.
    mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    // chmod runs only when the bits change, so attributes that already match need no permission on
    // the file.
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0)
      return Fail(platform::Win32FromErrno(errno), FALSE);
  }
  // The whole attribute word is stored, but reads still take READONLY from the mode and DIRECTORY
  // from the file type.
  Machine::Current().SetStoredAttributes(host, directory, dwFileAttributes);
  return TRUE;
}
