/*
 * Keeps each hive's tree in memory in step with its REGEDIT4 file. Hive gives the one RegistryHive
 * per hive file path under the current machine's directory. Refresh compares the file's stat stamp
 * with the one recorded at the last read or write, and reparses the file only when the two differ.
 * Save formats the whole tree, writes it atomically and records the new stamp, so that its own
 * write is not read back. A missing file is filled with fresh contents and saved; a damaged one
 * leaves an empty tree and an error that repeats until the file changes.
 */
#include "platform/advapi/registry_store.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>

#include "platform/advapi/regedit4.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/machine.h"

namespace platform {

RegistryHive::RegistryHive(HiveId id, std::string path)
    : id_(id), path_(std::move(path)), root_(std::make_unique<RegistryNode>("")) {}

const char* RegistryHive::RootName() const {
  return id_ == HiveId::kLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// A change is seen when the device, inode, size or modification time (down to nanoseconds) differs
// from the recorded stamp.
bool RegistryHive::StampOf(const std::string& path, Stamp* stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  stamp->device = st.st_dev;
  stamp->inode = st.st_ino;
  stamp->size = static_cast<unsigned long long>(st.st_size);
  stamp->seconds = st.st_mtim.tv_sec;
  stamp->nanoseconds = st.st_mtim.tv_nsec;
  return true;
}

DWORD RegistryHive::CreateFresh() {
  root_ = std::make_unique<RegistryNode>("");
  FillFreshRegistry(id_, Machine::Current().IsNT(), root_.get());
  damage_.clear();
  loaded_ = true;
  return Save();
}

DWORD RegistryHive::Refresh() {
  Stamp now;
  if (!StampOf(path_, &now)) return CreateFresh();
  // The file is unchanged since the last read. A damage recorded then is reported again as
  // ERROR_BADDB without printing a second message.
  if (loaded_ && now == stamp_) return damage_.empty() ? 0 : ERROR_BADDB;

  std::string text;
  if (DWORD error = ReadHostFile(path_, &text)) {
    damage_ = path_ + ": cannot be read (Windows error " + std::to_string(error) + ")";
  } else {
    auto root = std::make_unique<RegistryNode>("");
    Regedit4Error fault;
    if (ParseRegedit4(text, RootName(), root.get(), &fault)) {
      root_ = std::move(root);
      damage_.clear();
    } else {
      damage_ = path_ + ":" + std::to_string(fault.line) + ": " + fault.message;
    }
  }
  loaded_ = true;
  stamp_ = now;
  if (damage_.empty()) return 0;
  // The tree keeps nothing of a damaged file, and nothing is written over it.
  root_ = std::make_unique<RegistryNode>("");
  std::fprintf(stderr, "quendel: the registry is damaged: %s\n", damage_.c_str());
  return ERROR_BADDB;
}

DWORD RegistryHive::Save() {
  if (WriteHostFileAtomically(path_, FormatRegedit4(*root_, RootName())) != 0) {
    loaded_ = false;  // the next Refresh reads the file again, dropping the change
    return ERROR_CANTWRITE;
  }
  // Without a stamp the next Refresh cannot tell this write from another process's write, so it
  // rereads the file.
  if (!StampOf(path_, &stamp_)) loaded_ = false;
  return 0;
}

RegistryHive& Hive(HiveId id) {
  // The map is keyed by path, so each machine directory gets its own hive object, which stays for
  // the rest of the process.
  static std::map<std::string, std::unique_ptr<RegistryHive>> hives;
  const std::string path = Machine::Current().Directory() +
                           (id == HiveId::kLocalMachine ? "/system.reg" : "/user.reg");
  auto& slot = hives[path];
  if (!slot) slot = std::make_unique<RegistryHive>(id, path);
  return *slot;
}

DWORD EnsureRegistry() {
  // The local-machine hive is refreshed first, and the loop stops at the first error, so a damaged
  // system.reg leaves user.reg unchecked.
  for (HiveId id : {HiveId::kLocalMachine, HiveId::kCurrentUser}) {
    if (DWORD error = Hive(id).Refresh()) return error;
  }
  return 0;
}

}  // namespace platform
