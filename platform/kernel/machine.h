// The machine: the simulated PC that the Win32 functions work on.
//
// A directory stands for one PC. QUENDEL_MACHINE names it (default ~/.quendel); a
// missing directory, or one without machine.ini, is set up as a freshly installed
// Windows 95 PC:
//
//   machine.ini                 this file's description below
//   attributes                  hidden/system/archive bits of host files (see below)
//   drive_a/                    A:, an empty diskette
//   drive_c/                    C:, the fixed disk, with WINDOWS\SYSTEM, WINDOWS\TEMP and
//                               "WINDOWS\Start Menu\Programs"
//
// machine.ini is UTF-8 text in INI form; ';' and '#' start comments:
//
//   [machine]
//   version=95                  95 (Windows 95) or nt4 (Windows NT 4.0)
//
//   [drives]                    one line per drive letter:
//   A=removable, drive_a        type, host directory[, capacity in bytes[, volume label]]
//   C=fixed, drive_c            types: removable, fixed, cdrom, remote, ramdisk
//   Z=remote, /                 the host directory is relative to the machine directory
//                               or absolute; capacity 0 or none: the host's own space
//
//   [screen]
//   width=800                   pixels; height=600; bits=8 (1, 4, 8, 16, 24 or 32)
//
//   [settings]                  free-form keys read by other parts and tools
//
//   [in use]                    one DOS path a line: files Windows holds open
//   C:\WINDOWS\SYSTEM\SHARED.DLL
//
// The attributes file keeps the bits the host has no place for: one line per file,
// "<hex bits> <absolute host path>", holding FILE_ATTRIBUTE_HIDDEN, _SYSTEM and
// _ARCHIVE. A file without a line has the archive bit (as every file Windows writes);
// a directory without one has neither. Read-only is the host's owner write bit.
//
// A drive with a capacity reports capacity minus use as its free space, and a write
// that would pass the capacity fails as a full disk. Use is the sum of the sizes of
// the regular files under the drive's directory, counted once when first needed and
// then kept up to date by the kernel's own writes, truncations and deletions; changes
// made by other host programs in the meantime are not seen until the machine is
// loaded again (Reset) or the drive is set again (SetDrive).
//
// The machine is used from one thread, as the program is single-threaded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/ini_document.h"
#include "platform/kernel/types.h"

namespace platform {

struct Drive {
  char letter = 0;          // 'A'..'Z'
  UINT type = 0;            // DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOTE, DRIVE_CDROM, DRIVE_RAMDISK
  std::string directory;    // the host directory as machine.ini gives it
  std::string root;         // the host directory, absolute and canonical
  uint64_t capacity = 0;    // bytes; 0: the host's own free space
  std::string label;        // volume label (may be empty)
};

// Drive type names of machine.ini ("removable", ...) and DRIVE_* values.
const char* DriveTypeName(UINT type);
bool DriveTypeFromName(const std::string& name, UINT* type);

class Machine {
 public:
  // The machine of this process, loaded from QUENDEL_MACHINE (or ~/.quendel) on first
  // use. When it cannot be loaded, prints the reason to stderr and exits with status 2.
  static Machine& Current();
  // Forgets the current machine (and runs the reset hooks), so that the next
  // Current() loads QUENDEL_MACHINE again. For tests and tools that switch machines.
  static void Reset();
  // Registers a function that Reset() calls: other parts keep per-machine state too.
  static void AddResetHook(std::function<void()> hook);

  // The directory Current() loads: $QUENDEL_MACHINE, else $HOME/.quendel.
  static std::string DefaultDirectory();

  // Loads the machine in `directory`, setting it up as a fresh Windows 95 PC when it or
  // its machine.ini is missing. Returns false with a message naming the file (and the
  // line, for a malformed machine.ini) in *error.
  bool Load(const std::string& directory, std::string* error);

  const std::string& Directory() const { return directory_; }
  std::string IniPath() const { return directory_ + "/machine.ini"; }

  bool IsNT() const { return nt_; }
  // "95" or "nt4".
  std::string WindowsVersion() const { return nt_ ? "nt4" : "95"; }

  int ScreenWidth() const { return screen_width_; }
  int ScreenHeight() const { return screen_height_; }
  int ScreenBits() const { return screen_bits_; }

  // A value of machine.ini (any section; names without regard to case).
  std::string Setting(const std::string& section, const std::string& key,
                      const std::string& default_value = "") const;
  // Sets a value and writes machine.ini back. A value that makes the machine invalid
  // (e.g. [machine] version=98) is refused. Returns false with a message in *error.
  bool SetSetting(const std::string& section, const std::string& key, const std::string& value,
                  std::string* error = nullptr);

  // The drive of a letter (either case), or null when it is not mapped.
  const Drive* FindDrive(char letter) const;
  std::vector<Drive> Drives() const;
  // Adds or replaces a drive (drive.root is worked out from drive.directory) and writes
  // machine.ini back. Returns false with a message in *error.
  bool SetDrive(const Drive& drive, std::string* error = nullptr);
  bool RemoveDrive(char letter, std::string* error = nullptr);
  // The drive whose directory holds the host path (the deepest one), or null.
  const Drive* DriveOfHost(const std::string& host) const;

  // Files in use. IsInUse takes a host path; SetInUse a DOS path, written to machine.ini.
  bool IsInUse(const std::string& host) const;
  bool SetInUse(const std::string& dos, bool in_use, std::string* error = nullptr);
  std::vector<std::string> InUse() const;

  // Hidden, system and archive bits of a host file or directory (see above).
  DWORD StoredAttributes(const std::string& host, bool directory) const;
  void SetStoredAttributes(const std::string& host, bool directory, DWORD bits);
  // A file or directory went away, or moved (entries below a moved directory follow).
  void ForgetAttributes(const std::string& host);
  void MoveAttributes(const std::string& from, const std::string& to);

  // Disk use of a drive with a capacity. Reserve grows the use by `bytes` when that
  // stays within the capacity and returns 0, else returns ERROR_DISK_FULL and changes
  // nothing; a drive without capacity always accepts. Release shrinks it.
  uint64_t DriveUse(char letter);
  DWORD Reserve(const std::string& host, uint64_t bytes);
  void Release(const std::string& host, uint64_t bytes);

 private:
  bool Interpret(std::string* error);
  bool Save(std::string* error);
  bool Create(std::string* error);
  void LoadAttributes();
  void SaveAttributes();
  std::string ErrorAt(int line, const std::string& message) const;

  std::string directory_;
  IniDocument ini_;
  bool nt_ = false;
  int screen_width_ = 800;
  int screen_height_ = 600;
  int screen_bits_ = 8;
  std::map<char, Drive> drives_;
  std::set<std::string> in_use_;  // upper-case canonical DOS paths
  std::map<std::string, DWORD> attributes_;
  std::map<char, uint64_t> use_;  // per drive with a capacity, once counted
};

// The running program's module file name as a DOS path: the executable's host path
// mapped to a drive, unless a test has set another.
std::string ModuleFileName();
void SetModuleFileNameOverride(const std::string& dos_path);

}  // namespace platform
