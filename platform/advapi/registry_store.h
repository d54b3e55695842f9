// The machine's two hive files and their contents in memory.
//
// system.reg holds HKEY_LOCAL_MACHINE and user.reg HKEY_CURRENT_USER, as REGEDIT4 text. A hive
// is read on first use and read again whenever its file has changed (another process, such as
// quendel-machine, may have written it); a missing file is created with what a freshly
// installed PC holds. Every change is saved at once, by writing a new file beside the old one
// and renaming it into place, so that the file is always whole.
#pragma once

#include <string>

#include "platform/advapi/registry_tree.h"
#include "platform/kernel/types.h"

namespace platform {

enum class HiveId { kLocalMachine, kCurrentUser };

class RegistryHive {
 public:
  RegistryHive(HiveId id, std::string path);

  HiveId Id() const { return id_; }
  // "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
  const char* RootName() const;
  const std::string& Path() const { return path_; }

  // Brings the tree up to date with the file. Returns 0; ERROR_BADDB for a damaged file (the
  // message, naming the file and line, goes to standard error once per damaged version of
  // the file and stays available from Damage()); ERROR_CANTWRITE when a missing file cannot
  // be created.
  DWORD Refresh();
  RegistryNode& Root() { return *root_; }
  const std::string& Damage() const { return damage_; }

  // Writes the tree to the file. Returns 0, or ERROR_CANTWRITE; the next Refresh then reads
  // the file again, so the change that could not be saved is dropped.
  DWORD Save();

 private:
  struct Stamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long seconds = 0, nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
  };
  static bool StampOf(const std::string& path, Stamp* stamp);
  DWORD CreateFresh();

  HiveId id_;
  std::string path_;
  std::unique_ptr<RegistryNode> root_;
  bool loaded_ = false;
  Stamp stamp_;
  std::string damage_;
};

// The hive of the current machine (Machine::Current()).
RegistryHive& Hive(HiveId id);

// Creates the hive files of the current machine where they are missing. Returns 0, or the
// error of the first hive that is damaged or cannot be written.
DWORD EnsureRegistry();

// What a freshly installed PC holds: the keys and values the setup and its tools read.
void FillFreshRegistry(HiveId id, bool nt, RegistryNode* root);

}  // namespace platform
