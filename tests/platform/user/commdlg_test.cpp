// The old-style file dialog with the program's folder-picker template 138 and with the
// standard template: the folder list, the drive combo, the current folder in 1088, the
// hook's messages and notifications, choosing a file, and the errors the call reports.
// The dialog is driven by automation scripts, as a user would drive it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display/automation.h"
#include "platform/windows.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

// Resource id of the folder-picker dialog template that SetUp requests with OFN_ENABLETEMPLATE.
constexpr int kChangeFolderTemplate = 138;

// What the hook saw.
struct Seen {
  std::vector<std::string> folders;    // lst2 item texts at WM_INITDIALOG
  // Starts at -2 so it differs from every index and from LB_ERR until WM_INITDIALOG sets it.
  int folderSelection = -2;
  std::string currentFolder;           // control 1088 at WM_INITDIALOG
  std::vector<std::string> drives;     // cmb2
  std::string drive;                   // cmb2's selection
  std::string fileName;                // edt1
  bool hiddenStayHidden = false;       // 1088, 1152, 1120, 1089, 1136, 1040 not visible
  bool initParamIsOfn = false;
  std::vector<std::string> events;     // "command <id> <code>", "selchange <id> <1088 text>"
  int fileOkAnswers = 0;               // how many FILEOK messages to refuse
};
// Points at the running fixture's Seen from SetUp to TearDown; Hook dereferences it on every
// message, so it must be set whenever a dialog with Hook is open.
Seen* g_seen = nullptr;

// Text of one dialog control, cut to MAX_PATH - 1 characters.
std::string Text(HWND dialog, int id) {
  char text[MAX_PATH] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Reads every item of a list or combo box; count and get are a message pair such as LB_GETCOUNT
// with LB_GETTEXT, and each item must fit in MAX_PATH bytes.
std::vector<std::string> Items(HWND control, UINT count, UINT get) {
  std::vector<std::string> items;
  LRESULT n = SendMessageA(control, count, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[MAX_PATH] = "";
    SendMessageA(control, get, WPARAM(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Hook for every dialog here. At WM_INITDIALOG it takes a snapshot of the folder list, the drive
// combo, the current folder and the file name; later it logs folder-list and drive-combo changes,
// the registered selection-change message and FILEOK, refusing FILEOK while fileOkAnswers is above
// zero.
UINT_PTR CALLBACK Hook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // The registered message numbers are looked up on the first call only; the static locals keep
  // them for every later dialog.
  static const UINT selChange = RegisterWindowMessageA(LBSELCHSTRINGA);
  static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
  Seen& s = *g_seen;
  if (msg == WM_INITDIALOG) {
    // The OPENFILENAMEA arrives as the lParam of the hook's WM_INITDIALOG; its lCustData is
    // compared with the value SetUp stores there.
    s.initParamIsOfn = reinterpret_cast<OPENFILENAMEA*>(lp)->lCustData == 0x5EED;
    s.folders = Items(GetDlgItem(dialog, lst2), LB_GETCOUNT, LB_GETTEXT);
    s.folderSelection = int(SendDlgItemMessageA(dialog, lst2, LB_GETCURSEL, 0, 0));
    s.currentFolder = Text(dialog, stc1);
    s.drives = Items(GetDlgItem(dialog, cmb2), CB_GETCOUNT, CB_GETLBTEXT);
    s.drive = Text(dialog, cmb2);
    s.fileName = Text(dialog, edt1);
    s.hiddenStayHidden = true;
    // These are the controls 1088, 1152, 1120, 1089, 1136 and 1040 from the Seen comment; lst2 is
    // 1121 and cmb2 is 1137, the ids that the scripts and the expected event texts name.
    for (int id : {stc1, edt1, lst1, stc2, cmb1, chx1})
      if (IsWindowVisible(GetDlgItem(dialog, id))) s.hiddenStayHidden = false;
    return TRUE;
  }
  // LBN_SELCHANGE and CBN_SELCHANGE are both 1 and LBN_DBLCLK is 2, which is where "command 1121
  // 1", "command 1121 2" and "command 1137 1" come from.
  bool listChange = LOWORD(wp) == lst2 && (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_DBLCLK);
  bool comboChange = LOWORD(wp) == cmb2 && HIWORD(wp) == CBN_SELCHANGE;
  if (msg == WM_COMMAND && (listChange || comboChange)) {
    s.events.push_back("command " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)));
  } else if (msg == selChange) {
    // wp carries the control id, and stc1 is read when the message arrives, so the log shows which
    // folder was current at that moment; the suffix marks a code other than CD_LBSELCHANGE.
    s.events.push_back("selchange " + std::to_string(wp) + " " + Text(dialog, stc1) +
                       (HIWORD(lp) == CD_LBSELCHANGE ? "" : " (not a change?)"));
  } else if (msg == fileOk) {
    s.events.push_back("fileok " + std::string(reinterpret_cast<OPENFILENAMEA*>(lp)->lpstrFile));
    // A nonzero answer to FILEOK refuses the name and keeps the dialog open; the counter limits
    // this to the first fileOkAnswers names.
    if (s.fileOkAnswers > 0) {
      --s.fileOkAnswers;
      return 1;
    }
  }
  return 0;
}

// Each test gets a temporary machine with C:\varnok holding three sub-folders and readme.txt, a
// fixed drive D labelled DATA, and an OPENFILENAMEA set up for the folder-picker template with
// Hook.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    for (const char* dir : {"varnok/bin", "varnok/alpha", "varnok/Docs"})
      std::filesystem::create_directories(machine.DriveC() + "/" + dir);
    test_support::WriteHost(machine.DriveC() + "/varnok/readme.txt", "text");
    machine.SetDrive('D', DRIVE_FIXED, "drive_d", 0, "DATA");
    // A known current directory gives a known fallback when the initial folder does not exist.
    SetCurrentDirectoryA("C:\\");
    ofn.lStructSize = sizeof ofn;
    ofn.hInstance = GetModuleHandleA(nullptr);
    // The filter is a list of description and pattern pairs ending in two NULs; the literal's own
    // terminator supplies the last one.
    ofn.lpstrFilter = "AllFiles (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "C:\\varnok";
    ofn.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
    ofn.lpTemplateName = MAKEINTRESOURCEA(kChangeFolderTemplate);
    ofn.lCustData = 0x5EED;
    // The preset name is what the hook must see in edt1 and what a cancelled dialog must leave in
    // the buffer.
    lstrcpyA(file, "jet.jet");
  }
  void TearDown() override {
    // Also clears the script variable when a test stopped inside Run before Run's own cleanup.
    unsetenv("QUENDEL_INPUT");
    platform::Automation::Reset();
    g_seen = nullptr;
  }
  // Runs the dialog with the script's steps answering it.
  BOOL Run(const std::string& script, bool save = true) {
    std::string path = machine.HostPath("script.txt");
    // The temporary ofstream is flushed and closed at the end of this statement, before the dialog
    // is shown.
    std::ofstream(path) << script;
    setenv("QUENDEL_INPUT", path.c_str(), 1);
    // QUENDEL_TIMEOUT stays set after Run; TearDown unsets only QUENDEL_INPUT.
    setenv("QUENDEL_TIMEOUT", "60", 1);
    platform::Automation::Reset();
    // FALSE stands for both a cancel and an error; CommDlgExtendedError tells them apart,
    // returning 0 for a cancel.
    BOOL result = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    unsetenv("QUENDEL_INPUT");
    platform::Automation::Reset();
    return result;
  }

  TempMachine machine;
  Seen seen;
  OPENFILENAMEA ofn{};
  // Receives the chosen path; nMaxFile gives its size.
  char file[MAX_PATH];
};

// Each initial folder is opened and cancelled with button 2. The snapshot must show the path's
// levels indented two spaces per level, then the current folder's sub-folders, with the current
// folder selected, named in stc1 and its drive chosen in the combo.
TEST_F(FileDialogTest, TheFolderListShowsThePathsLevelsThenItsSubFolders) {
  // The second case shows that the folder is matched without regard to case or a trailing
  // backslash, and the fourth that a folder that is not there falls back to the current directory
  // C:\.
  struct Case {
    const char* initial;
    std::vector<std::string> folders;
    int selection;
    std::string current;
  } cases[] = {
      {"C:\\varnok", {"C:\\", "  varnok", "    alpha", "    bin", "    Docs"}, 1, "C:\\varnok"},
      {"C:\\VARNOK\\BIN\\", {"C:\\", "  varnok", "    bin"}, 2, "C:\\varnok\\bin"},
      {"C:\\", {"C:\\", "  varnok", "  WINDOWS"}, 0, "C:\\"},
      {"C:\\not\\there", {"C:\\", "  varnok", "  WINDOWS"}, 0, "C:\\"},  // the current directory
      {"D:\\", {"D:\\"}, 0, "D:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    seen = Seen{};
    ofn.lpstrInitialDir = c.initial;
    EXPECT_FALSE(Run("wait \"Change Folder\"\nclick 2\n"));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
    EXPECT_EQ(seen.folders, c.folders);
    EXPECT_EQ(seen.folderSelection, c.selection) << "the current folder is selected";
    EXPECT_EQ(seen.currentFolder, c.current);
    EXPECT_EQ(seen.drives, (std::vector<std::string>{"a:", "c:", "d: data", "z:"}));
    // Lowercase drive letter and colon, plus " data" for drive D; for example 'D' gives "d: data".
    EXPECT_EQ(seen.drive, std::string(1, char(c.current[0] - 'A' + 'a')) + (c.current[0] == 'D' ? ": data" : ":"));
    EXPECT_EQ(seen.fileName, "jet.jet");
    EXPECT_TRUE(seen.hiddenStayHidden);
    EXPECT_TRUE(seen.initParamIsOfn) << "the hook's WM_INITDIALOG carries the OPENFILENAMEA";
    EXPECT_STREQ(file, "jet.jet") << "a cancel leaves the file name";
  }
}

// Selecting a list entry logs the command and a selchange while stc1 still names the old folder,
// and Enter then logs a selchange that already names the opened folder. A drive change logs the
// command and a selchange that names the new drive.
TEST_F(FileDialogTest, NavigatingNotifiesTheHookAfterTheCurrentFolderChanged) {
  ASSERT_FALSE(Run("wait \"Change Folder\"\n"
                   "select 1121 \"    bin\"\n"  // a click on a sub-folder only selects it
                   "key ENTER\n"               // Enter in the folder list opens it
                   "select 1121 \"C:\\\"\n"
                   "key ENTER\n"
                   "select 1137 \"d: data\"\n"
                   "click 2\n"));
  EXPECT_EQ(seen.events, (std::vector<std::string>{
                             "command 1121 1",
                             "selchange 1121 C:\\varnok",
                             "selchange 1121 C:\\varnok\\bin",
                             "command 1121 1",
                             "selchange 1121 C:\\varnok\\bin",
                             "selchange 1121 C:\\",
                             "command 1137 1",
                             "selchange 1137 D:\\",
                         }));
}

// Drive A is removable but its host folder is removed. The hook posts a double click on "varnok"
// at WM_INITDIALOG; the script then picks a:, answers the error box with button 1 and cancels.
TEST_F(FileDialogTest, DoubleClickOpensTheFolderAndAMissingDriveIsRefused) {
  machine.SetDrive('A', DRIVE_REMOVABLE, "drive_a");
  std::filesystem::remove_all(machine.HostPath("drive_a"));  // no diskette
  ofn.lpstrInitialDir = "C:\\varnok\\bin";
  // Posted by the hook at its first notification: a double click on "varnok", as the list
  // box reports it.
  struct Local {
    // LB_SETCURSEL sends no notification, so the posted LBN_DBLCLK is the first command logged;
    // being posted, it is handled only after WM_INITDIALOG has returned. Index 1 is "  varnok" in
    // the list for C:\varnok\bin.
    static UINT_PTR CALLBACK DoubleClickHook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
      if (msg == WM_INITDIALOG) {
        SendDlgItemMessageA(dialog, lst2, LB_SETCURSEL, 1, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), LPARAM(GetDlgItem(dialog, lst2)));
      }
      // Chains to Hook so the usual snapshot and logging still happen.
      return Hook(dialog, msg, wp, lp);
    }
  };
  ofn.lpfnHook = Local::DoubleClickHook;
  ASSERT_FALSE(Run("wait \"Change Folder\"\n"
                   "select 1137 a:\n"
                   "wait \"Error\"\n"
                   "click 1\n"
                   "wait \"Change Folder\"\n"
                   "click 2\n"));
  ASSERT_GE(seen.events.size(), 2u);
  EXPECT_EQ(seen.events[0], "command 1121 2");
  EXPECT_EQ(seen.events[1], "selchange 1121 C:\\varnok");
  // The drive change is logged as a command, but no selchange follows for a drive that is not
  // ready.
  EXPECT_EQ(seen.events.back(), "command 1137 1") << "no notification for a drive that is not ready";
}

// With the standard Save As template the hook refuses the first name. The second name exists, so
// the overwrite prompt is answered with button 6 (IDYES); then the full path, its offsets and the
// new current folder are checked.
TEST_F(FileDialogTest, OkHandsBackTheFullPathOnceItIsAccepted) {
  seen.fileOkAnswers = 1;  // the hook refuses the first name
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK;  // the standard template shows the file name
  ASSERT_TRUE(Run("wait \"Save As\"\n"
                  "type 1152 other.txt\n"
                  "click 1\n"
                  "type 1152 readme.txt\n"
                  "click 1\n"
                  "wait \"Save As\" \"already exists\"\n"
                  "click 6\n"));
  EXPECT_STREQ(file, "C:\\varnok\\readme.txt");
  // "C:\varnok\" is 10 characters, so the name starts at 10; "readme" ends at 15, the dot is at 16
  // and the extension starts at 17.
  EXPECT_EQ(ofn.nFileOffset, 10);
  EXPECT_EQ(ofn.nFileExtension, 17);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"fileok C:\\varnok\\other.txt", "fileok C:\\varnok\\readme.txt"}));
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  EXPECT_STREQ(current, "C:\\varnok") << "without OFN_NOCHANGEDIR the chosen folder becomes current";
}

// A 12-byte buffer is too small for "C:\varnok\a.b", which with its terminator takes 14 bytes: the
// call fails with FNERR_BUFFERTOOSMALL and stores the size it needs.
TEST_F(FileDialogTest, APathLongerThanTheBufferIsReportedWithTheSizeNeeded) {
  ofn.nMaxFile = 12;
  lstrcpyA(file, "a.b");
  EXPECT_FALSE(Run("wait \"Change Folder\"\nclick 1\n"));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  // The needed size is read as a little-endian WORD from the first two bytes of the buffer; sizeof
  // on the literal counts the terminator and gives 14.
  EXPECT_EQ(BYTE(file[0]) | BYTE(file[1]) << 8, int(sizeof "C:\\varnok\\a.b"));
}

// Each case breaks one precondition on a copy of the good structure; GetSaveFileNameA must fail
// and CommDlgExtendedError must give that case's code.
TEST_F(FileDialogTest, BadRequestsAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    DWORD size;
    DWORD flags;
    bool hook, instance;
    LPCSTR templateName;
    DWORD error;
  } cases[] = {
      {"wrong structure size", 12, OFN_ENABLETEMPLATE, true, true, MAKEINTRESOURCEA(138), CDERR_STRUCTSIZE},
      {"hook flag without hook", sizeof(OPENFILENAMEA), OFN_ENABLEHOOK, false, true, nullptr, CDERR_NOHOOK},
      {"template without module", sizeof(OPENFILENAMEA), OFN_ENABLETEMPLATE, true, false, MAKEINTRESOURCEA(138),
       CDERR_NOHINSTANCE},
      {"a template that is not there", sizeof(OPENFILENAMEA), OFN_ENABLETEMPLATE, true, true, MAKEINTRESOURCEA(9999),
       CDERR_FINDRESFAILURE},
  };
  for (const Case& c : cases) {
    OPENFILENAMEA bad = ofn;
    bad.lStructSize = c.size;
    bad.Flags = c.flags;
    bad.lpfnHook = c.hook ? Hook : nullptr;
    bad.hInstance = c.instance ? GetModuleHandleA(nullptr) : nullptr;
    bad.lpTemplateName = c.templateName;
    EXPECT_FALSE(GetSaveFileNameA(&bad)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
}

// Without OFN_ENABLETEMPLATE the standard Open dialog appears. A name that does not exist gets
// "File not found." under OFN_FILEMUSTEXIST, and then readme.txt is picked in the file list 1120.
TEST_F(FileDialogTest, WithoutATemplateTheStandardDialogIsShown) {
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
  ofn.lpstrFilter = "Text files\0*.txt\0All files\0*.*\0";
  lstrcpyA(file, "");
  ASSERT_TRUE(Run("wait \"Open\"\n"
                  "type 1152 missing.txt\n"
                  "click 1\n"
                  "wait \"Open\" \"File not found.\"\n"
                  "click 1\n"
                  "wait \"Open\"\n"
                  "select 1120 readme.txt\n"
                  "click 1\n",
                  false));
  // The folder-picker template's list indents these same names by two spaces per level.
  EXPECT_EQ(seen.folders, (std::vector<std::string>{"C:\\", "varnok", "alpha", "bin", "Docs"}))
      << "an owner-drawn folder list holds the bare names";
  // The first filter pair, "Text files", is the one in use, so its pattern fills the empty name
  // field.
  EXPECT_EQ(seen.fileName, "*.txt") << "without a file name the pattern is shown";
  EXPECT_STREQ(file, "C:\\varnok\\readme.txt");
}

}  // namespace
