#include "profile/move_file_at_restart.h"

#include "common/path.h"
#include "profile/profile_key_writer.h"

BOOL MoveFileAtRestart(const char* source, const char* target) {
  // The target exists (it is the file in use), so the delayed move must be allowed to
  // replace it: without MOVEFILE_REPLACE_EXISTING Windows NT leaves the old file in place.
  if (MoveFileExA(source, target, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING)) return 1;
  Path wininit(Path::kWindowsDirectory);
  wininit.SetFileName("wininit.ini");
  ProfileKeyWriter writer(wininit);
  writer.SetKey("rename", target, source);
  return 1;
}
