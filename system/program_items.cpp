// The program items of the setup script made into shortcuts, once the files are copied.
#include "app/setup_app.h"
#include "profile/destination_table.h"
#include "profile/program_item_map.h"
#include "system/home_directory.h"
#include "system/shell_link_groups.h"

namespace {

constexpr int kShowMinimized = 2;  // SW_SHOWMINIMIZED
constexpr int kShowNormal = 5;     // SW_SHOW
constexpr int kReserved = 5;

}  // namespace

// Makes one shortcut for each map entry that has a target, all in the application's group name, in
// the map's iteration order.
void ProgramItemMap::CreateItems() {
  SetupApp* app = GetSetupApp();
  ShellLinkGroups groups;
  POSITION pos = GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    GetNextAssoc(pos, key, value);
    auto* item = static_cast<ProgramItem*>(value);
    if (item->m_strTarget.IsEmpty()) continue;
    CString workingDirectory;
    // A relative working directory is joined to destination 0: "bin" under C:\Apps gives
    // C:\Apps\bin; an empty one stays empty.
    if (!item->m_strWorkingDir.IsEmpty())
      workingDirectory = JoinPath(app->m_pDestinations->GetPath(0), item->m_strWorkingDir);
    // The minimized flag selects show state 2, otherwise 5; g_binDirectory is passed for every
    // shortcut.
    groups.AddShortcut(app->m_strGroupName, item->m_strTarget, item->m_strArguments, item->m_strTitle,
                       workingDirectory, item->m_nIconIndex, g_binDirectory,
                       item->m_bMinimized ? kShowMinimized : kShowNormal, kReserved);
    PumpMessages();
  }
}
