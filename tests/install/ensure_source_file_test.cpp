// Reaching a distribution file: the source directory, the sibling directory of a copied
// diskette set, and the Insert Diskette dialog with its texts, its OK that insists on the
// file, and Cancel.
#include "install/ensure_source_file.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/install/install_fixture.h"

namespace {

using install_test::InstallFixture;
using install_test::ItemText;
using install_test::Press;
using install_test::Steps;
using install_test::Type;

// The caption the Steps look for to find the Insert Diskette dialog in the foreground.
const char kCaption[] = "Insert Diskette";

// Going by the table, the rule applies only when the last two characters of the directory name
// read as a non-zero number from their leading digits. Those two characters are then replaced by
// the disk number written with at least two digits: D05 with disk 100 gives D100, and DISK7X with
// disk 2 gives DISK02.
TEST(SiblingDiskettePath, ReplacesTheTwoDigitsThatEndTheDirectory) {
  struct Case {
    const char* candidate;
    int disk;
    const char* sibling;  // null: the rule does not apply
  } cases[] = {
      {"C:\\SETUP\\DISK01\\VARNOK.A02", 3, "C:\\SETUP\\DISK03\\VARNOK.A02"},
      {"D:\\DISKS\\DISK01\\F.TXT", 12, "D:\\DISKS\\DISK12\\F.TXT"},
      {"D:\\DISKS\\DISK1\\F.TXT", 12, nullptr},       // "K1" reads as 0
      {"A:\\F.TXT", 2, nullptr},                      // no directory
      {"C:\\1\\F.TXT", 2, nullptr},                    // "\1": two characters
      {"C:\\X9\\F.TXT", 2, nullptr},                   // "X9" reads as 0
      {"C:\\S\\DISK7X\\F.TXT", 2, "C:\\S\\DISK02\\F.TXT"},  // "7X" reads as 7
      {"C:\\S\\D05\\F.TXT", 100, "C:\\S\\D100\\F.TXT"},
      {"\\SET\\CD01\\F.TXT", 2, "\\SET\\CD02\\F.TXT"},  // no drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate);
    // Starting from "unchanged" checks that the output path is left untouched whenever the rule
    // does not apply.
    Path sibling("unchanged");
    EXPECT_EQ(SiblingDiskettePath(Path(c.candidate), c.disk, sibling), c.sibling ? TRUE : FALSE);
    EXPECT_EQ(std::string(sibling.GetPath()), c.sibling ? c.sibling : "unchanged");
  }
}

class EnsureSourceFileTest : public InstallFixture {
 protected:
  std::string SourceDir() const { return static_cast<LPCSTR>(m_app->m_pSourceDir->GetPath()); }
};

// The file is found in the current source directory, so DISK02 is never consulted and the disk
// number makes no difference.
TEST_F(EnsureSourceFileTest, AFileInTheSourceDirectoryNeedsNothing) {
  PutOnC("SETUP/DISK01/VARNOK.A01", "x");
  PutOnC("SETUP/DISK02/VARNOK.A01", "y");
  EXPECT_TRUE(EnsureSourceFile(*m_app, "varnok.a01", 2));
  EXPECT_EQ(SourceDir(), "C:\\SETUP\\DISK01\\");
}

// The source starts as C:\SETUP\DISK01\. Disk 3's sibling DISK03 holds the file, here under a
// lower-case name, so no dialog is needed.
TEST_F(EnsureSourceFileTest, TheSiblingDisketteDirectoryBecomesTheSource) {
  PutOnC("SETUP/DISK03/varnok.a03", "x");
  EXPECT_TRUE(EnsureSourceFile(*m_app, "varnok.a03", 3));
  EXPECT_EQ(SourceDir(), "C:\\SETUP\\DISK03\\");
}

TEST_F(EnsureSourceFileTest, TheDialogAsksByLabelOrByNumber) {
  // Only diskette 2 gets a label, so the request for disk 4 falls back to its number.
  auto* label = new Diskette;
  label->m_strLabel = "VARNOK Disk 2";
  m_app->m_pDiskettes->SetAtGrow(2, label);
  m_machine->SetDrive('A', DRIVE_REMOVABLE, "floppy");
  struct Case {
    const char* source;
    int disk;
    const char* request;
    const char* location;
  } cases[] = {
      {"C:\\SETUP\\DISK01\\", 2, "Please insert the diskette labelled 'VARNOK Disk 2' in drive C:", "C:\\SETUP\\DISK01"},
      {"A:\\", 4, "Please insert diskette 4 in drive A:", "A:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    *m_app->m_pSourceDir = c.source;
    std::string request, explanation, location;
    Steps steps;
    // The first step only reads the three texts and the second cancels, so the texts are checked
    // before the dialog closes.
    steps.Then([&] {
      HWND dialog = GetForegroundWindow();
      if (install_test::TextOf(dialog) != kCaption) return false;
      request = ItemText(dialog, IDC_MESSAGE);
      explanation = ItemText(dialog, IDC_INSERT_EXPLANATION);
      location = ItemText(dialog, IDC_LOCATION);
      return true;
    });
    steps.Then([] { return Press(kCaption, IDCANCEL); });
    steps.Start();
    EXPECT_FALSE(EnsureSourceFile(*m_app, "MISSING.A01", c.disk));
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(request, c.request);
    EXPECT_EQ(explanation, "Setup cannot find the file '" + std::string(c.source) +
                               "MISSING.A01' on the drive and directory specified below. Please insert the "
                               "specified diskette in this drive. If the files can be found in a different "
                               "location, type the location below or pick with Browse.");
    // The location shows the source directory without its trailing backslash; a bare drive shows
    // as "A:".
    EXPECT_EQ(location, c.location);
    EXPECT_EQ(SourceDir(), c.source) << "Cancel leaves the source directory";
  }
}

TEST_F(EnsureSourceFileTest, OkInsistsOnTheFileThenTheTypedDirectoryIsUsed) {
  PutOnC("ELSEWHERE/VARNOK.A02", "x");
  PutOnC("ELSEWHERE/HELP.A01", "y");
  bool stayedOpen = false;
  Steps steps;
  steps.Then([] { return Press(kCaption, IDC_MORE); });
  // The dialog's location starts as the source directory C:\SETUP\DISK01, which does not hold the
  // file, so this OK must fail.
  steps.Then([] { return Press(kCaption, IDOK); });  // the file is not in C:\SETUP\DISK01
  steps.Then([&] {
    // This step checks that the failed OK left the dialog open before typing a new location.
    stayedOpen = install_test::ForegroundCaption() == kCaption;
    return Type(kCaption, IDC_LOCATION, "C:\\NOWHERE");
  });
  // C:\NOWHERE does not exist, so this OK fails and beeps a second time.
  steps.Then([] { return Press(kCaption, IDOK); });
  steps.Then([] { return Type(kCaption, IDC_LOCATION, "c:\\elsewhere"); });
  steps.Then([] { return Press(kCaption, IDOK); });
  steps.Start();
  EXPECT_TRUE(EnsureSourceFile(*m_app, "VARNOK.A02", 2));
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(stayedOpen);
  // One beep for each of the two OKs that did not find the file.
  EXPECT_EQ(platform::RecordedBeeps(), std::vector<UINT>({MB_ICONASTERISK, MB_ICONASTERISK}));
  // The typed location keeps its case and gets a trailing backslash as the new source directory.
  EXPECT_EQ(SourceDir(), "c:\\elsewhere\\");
  // The following files are looked for there first: no dialog.
  EXPECT_TRUE(EnsureSourceFile(*m_app, "HELP.A01", 3));
  EXPECT_EQ(platform::RecordedBeeps().size(), 2u);
}

TEST_F(EnsureSourceFileTest, BrowsePicksTheLocationShownReadOnly) {
  PutOnC("SETUP/VARNOK.A02", "x");
  bool readOnly = false;
  std::string picked;
  Steps steps;
  steps.Then([] { return Press(kCaption, IDC_MORE); });
  steps.Then([] { return Type(kCaption, IDC_LOCATION, "C:\\SETUP\\MISSING"); });
  steps.Then([] { return Press(kCaption, IDC_INSERT_BROWSE); });
  steps.Then([&] {
    HWND picker = GetForegroundWindow();
    if (install_test::TextOf(picker) != "Change Folder") return false;
    // In the picker the path is read-only: the display control is shown and the edit control is
    // hidden.
    readOnly = IsWindowVisible(GetDlgItem(picker, IDC_PATH_DISPLAY)) && !IsWindowVisible(GetDlgItem(picker, IDC_PATH_EDIT));
    // A selection in the folder list makes the path the folder the list is in.
    HWND list = GetDlgItem(picker, 1121);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PostMessageA(picker, WM_COMMAND, MAKEWPARAM(1121, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return true;
  });
  steps.Then([] { return Press("Change Folder", IDOK); });
  steps.Then([&] {
    if (install_test::ForegroundCaption() != kCaption) return false;
    picked = ItemText(GetForegroundWindow(), IDC_LOCATION);
    // This OK finds VARNOK.A02 in C:\SETUP, the location Browse picked.
    return Press(kCaption, IDOK);
  });
  steps.Start();
  EXPECT_TRUE(EnsureSourceFile(*m_app, "VARNOK.A02", 2));
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(picked, "C:\\SETUP") << "the nearest existing folder, as picked";
  EXPECT_EQ(SourceDir(), "C:\\SETUP\\");
  EXPECT_TRUE(platform::RecordedBeeps().empty()) << "Browse alone does not look for the file";
}

}  // namespace
