// What Windows does when it starts: it carries out the file replacements that were queued
// for it while files were in use.
//
// 1. Every file held in use is released (the programs that held them ended with Windows).
// 2. The [rename] section of WINDOWS\wininit.ini, line by line in order: "TARGET=SOURCE"
//    deletes TARGET when it exists and renames SOURCE to it; "NUL=SOURCE" deletes SOURCE.
//    The file is then renamed to wininit.bak (replacing an older one), as Windows 95 does.
// 3. The pending operations of the registry (see delayed_move.cpp), pair by pair in order:
//    an empty target deletes the source; a target with "!" replaces an existing file;
//    a target without it is only taken when no file has that name. The value is then removed.
// A step that fails (a missing source, say) is reported and the rest go on.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

extern const char kSessionManagerKey[];    // below HKEY_LOCAL_MACHINE
extern const char kPendingRenamesValue[];  // "PendingFileRenameOperations"
extern const char kNtPathPrefix[];         // "\??\"

// A REG_MULTI_SZ's strings, and back: each string with its zero, then the empty string that
// ends the list. Empty strings inside the list are kept (a delete's empty target).
std::vector<std::string> SplitMultiString(const std::vector<uint8_t>& data);
std::vector<uint8_t> JoinMultiString(const std::vector<std::string>& strings);
// The strings of the pending operations value of the open session manager key; none when
// it is missing or not a REG_MULTI_SZ.
std::vector<std::string> ReadPendingOperations(HKEY key);

struct QueuedRename {
  enum class Origin { kWininit, kRegistry };
  Origin origin;
  std::string source;   // DOS path
  std::string target;   // DOS path; empty: the source is deleted
  bool replace;         // the target may replace an existing file (always so for wininit.ini)
};

// What the next start will carry out, in order: wininit.ini's lines, then the registry's.
std::vector<QueuedRename> QueuedRenames();

struct RestartStep {
  QueuedRename rename;
  DWORD error;  // 0 when it was carried out
};

// Restarts the machine's Windows: carries out the steps above on the current machine.
// Returns what was done, one entry per queued rename.
std::vector<RestartStep> RestartMachine();

}  // namespace platform
