// TempMachine: a fresh machine in a temporary directory for the length of a test.
//
//   TEST(Copy, Works) {
//     TempMachine machine;                       // a fresh Windows 95 PC
//     machine.SetDrive('D', DRIVE_FIXED, "drive_d", 1 << 20);
//     ... CreateFileA("D:\\X.TXT", ...) ...
//   }                                            // directory removed
//
// It sets QUENDEL_MACHINE, forgets the machine and every per-machine state (through
// platform::Machine::Reset and its hooks) on entry and on exit, and restores the
// previous QUENDEL_MACHINE.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

class TempMachine {
 public:
  TempMachine() {
    const char* previous = getenv("QUENDEL_MACHINE");
    had_previous_ = previous != nullptr;
    if (previous) previous_ = previous;
    std::string pattern = std::filesystem::temp_directory_path().string() + "/quendel-test-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    directory_ = pattern;
    setenv("QUENDEL_MACHINE", directory_.c_str(), 1);
    platform::Machine::Reset();
    platform::Machine::Current();
  }

  ~TempMachine() {
    platform::Machine::Reset();
    if (had_previous_) {
      setenv("QUENDEL_MACHINE", previous_.c_str(), 1);
    } else {
      unsetenv("QUENDEL_MACHINE");
    }
    // Read-only directories would stop the removal of what is inside them.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(directory_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(directory_, ec);
  }

  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  // The machine directory (host path).
  const std::string& Directory() const { return directory_; }
  // A host path inside the machine directory.
  std::string HostPath(const std::string& relative) const { return directory_ + "/" + relative; }
  // The host directory of drive C:.
  std::string DriveC() const { return HostPath("drive_c"); }

  platform::Machine& Get() const { return platform::Machine::Current(); }

  // Maps `letter` to `directory` (relative to the machine directory, created when
  // missing) with a type (DRIVE_*) and, optionally, a capacity in bytes and a label.
  void SetDrive(char letter, UINT type, const std::string& directory, uint64_t capacity = 0,
                const std::string& label = "") {
    std::string host = directory.empty() || directory[0] == '/' ? directory : HostPath(directory);
    std::filesystem::create_directories(host);
    platform::Drive drive;
    drive.letter = letter;
    drive.type = type;
    drive.directory = directory;
    drive.capacity = capacity;
    drive.label = label;
    std::string error;
    if (!Get().SetDrive(drive, &error)) abort();
  }

  // Sets drive C:'s capacity in bytes.
  void SetCapacityOfC(uint64_t capacity) { SetDrive('C', DRIVE_FIXED, "drive_c", capacity); }

  // Makes the machine a Windows NT 4.0 (true) or Windows 95 (false) PC.
  void SetNT(bool nt) {
    if (!Get().SetSetting("machine", "version", nt ? "nt4" : "95")) abort();
  }

  // Holds a file (a DOS path) in use, or releases it.
  void SetInUse(const std::string& dos_path, bool in_use = true) {
    if (!Get().SetInUse(dos_path, in_use)) abort();
  }

 private:
  std::string directory_;
  std::string previous_;
  bool had_previous_ = false;
};
