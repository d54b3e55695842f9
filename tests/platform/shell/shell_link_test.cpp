// The shell link object: links saved through IPersistFile and read back by another tool
// (lnkinfo) and by Load; object creation rules; saves that fail leave nothing behind;
// damaged link files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/shell/shell_link.h"
#include "platform/shell/shell_link_file.h"
#include "platform/windows.h"
#include "tests/support/host_files.h"
#include "tests/support/lnkinfo.h"
#include "tests/support/temp_machine.h"

namespace {

using test_support::ReadHost;
using test_support::ReadWithLnkinfo;
using test_support::WriteHost;

// Converts one byte at a time through AnsiToUnicode, giving one UTF-16 unit per byte. The result
// is the wide path that IPersistFile's Save and Load take.
std::u16string Wide(const std::string& ansi) {
  std::u16string w;
  for (unsigned char c : ansi) w.push_back(char16_t(platform::AnsiToUnicode(c)));
  return w;
}

// A shell link object with both interfaces, released at the end of the test.
struct Link {
  // CoInitialize must come before CoCreateInstance, otherwise creation fails with
  // CO_E_NOTINITIALIZED. IPersistFile is queried from the same object, so fields set through link
  // are what file saves, and what file loads is what link returns.
  Link() {
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    if (link) {
      EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    }
  }
  // Both interfaces are released before CoUninitialize, which balances the constructor's
  // CoInitialize.
  ~Link() {
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
  }
  // TRUE asks Save to remember the path: it becomes the current file and the dirty state is
  // cleared, as LoadReadsBackEveryField checks.
  HRESULT Save(const std::string& path) { return file->Save(Wide(path).c_str(), TRUE); }
  HRESULT Load(const std::string& path) { return file->Load(Wide(path).c_str(), STGM_READ); }
  // Calls any getter taking a buffer and size through a member pointer. The buffer starts empty,
  // so a getter that writes nothing gives "".
  std::string Get(HRESULT (IShellLinkA::*get)(LPSTR, int)) {
    char text[MAX_PATH] = "";
    (link->*get)(text, sizeof text);
    return text;
  }
  std::string Path() {
    char text[MAX_PATH] = "";
    link->GetPath(text, sizeof text, nullptr, 0);
    return text;
  }
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
};

class ShellLinkTest : public ::testing::Test {
 protected:
  // The target is 3000 bytes long, the size lnkinfo and GetPath are expected to report. The VARNOK
  // folder is where the links are saved.
  void SetUp() override {
    WriteHost(machine.DriveC() + "/varnok/bin/vozuduvi.exe", std::string(3000, 'x'));
    std::filesystem::create_directories(machine.DriveC() + "/WINDOWS/Start Menu/Programs/VARNOK");
  }
  std::string Host(const std::string& relative) { return machine.DriveC() + "/" + relative; }
  TempMachine machine;
};

// Each link is saved through COM and then parsed by the external lnkinfo tool, which prints its
// fields as UTF-8. Fields lnkinfo does not print are treated as empty strings.
TEST_F(ShellLinkTest, SavedLinksAreReadBackByLnkinfo) {
  struct Case {
    const char* what;
    std::string title, target, directory, arguments;
  } cases[] = {
      {"the product's main program", "VARNOK", "C:\\varnok\\bin\\vozuduvi.exe", "C:\\varnok\\bin", "-r"},
      {"arguments with quotes and blanks", "Read me", "C:\\varnok\\bin\\vozuduvi.exe", "C:\\varnok\\bin",
       "-open \"C:\\My Documents\\a b.txt\""},
      {"an accented title", "R\xE9sum\xE9", "C:\\varnok\\bin\\vozuduvi.exe", "C:\\varnok", "-x"},
      {"no arguments, no working directory", "Tools", "C:\\varnok\\bin\\vozuduvi.exe", "", ""},
      {"a target that does not exist", "Later", "C:\\varnok\\bin\\later.exe", "C:\\varnok\\bin", "-y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link link;
    ASSERT_NE(link.file, nullptr);
    EXPECT_EQ(link.link->SetPath(c.target.c_str()), S_OK);
    EXPECT_EQ(link.link->SetWorkingDirectory(c.directory.c_str()), S_OK);
    EXPECT_EQ(link.link->SetArguments(c.arguments.c_str()), S_OK);
    EXPECT_EQ(link.link->SetDescription(c.title.c_str()), S_OK);
    std::string dos = "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\" + c.title + ".lnk";
    ASSERT_EQ(link.Save(dos), S_OK);

    // The host file name is in UTF-8, so the accented title is converted before the file is looked
    // for.
    std::string host = Host("WINDOWS/Start Menu/Programs/VARNOK/" + platform::AnsiToUtf8(c.title) + ".lnk");
    test_support::LnkInfo info = ReadWithLnkinfo(host);
    ASSERT_TRUE(info.ran) << "lnkinfo (liblnk-utils) must read the file:\n" << info.output;
    EXPECT_EQ(info.fields["Local path"], c.target) << info.output;
    EXPECT_EQ(info.fields["Description"], platform::AnsiToUtf8(c.title)) << info.output;
    EXPECT_EQ(info.fields.count("Working directory") ? info.fields["Working directory"] : "", c.directory);
    EXPECT_EQ(info.fields.count("Command line arguments") ? info.fields["Command line arguments"] : "", c.arguments);
    EXPECT_EQ(info.fields["Drive type"], "Fixed (3)");
    // The size is taken from the target when the link is saved: 3000 bytes for the existing
    // program, 0 for later.exe, which does not exist.
    bool exists = c.target.find("later") == std::string::npos;
    EXPECT_EQ(info.fields["File size"], exists ? "3000 bytes" : "0 bytes") << "the target's size when saved";
    // No file named after the link plus ".new" may remain once the save has returned.
    EXPECT_FALSE(test_support::HostExists(host + ".new")) << "nothing left beside the link";
  }
}

TEST_F(ShellLinkTest, TheVolumeOfTheTargetIsRecorded) {
  // The volume label given here, "DATA", is the one lnkinfo must report for a target on D.
  machine.SetDrive('D', DRIVE_FIXED, "drive_d", 0, "DATA");
  WriteHost(machine.HostPath("drive_d/app.exe"), "x");
  Link link;
  link.link->SetPath("D:\\app.exe");
  ASSERT_EQ(link.Save("C:\\d.lnk"), S_OK);
  test_support::LnkInfo info = ReadWithLnkinfo(Host("d.lnk"));
  ASSERT_TRUE(info.ran) << info.output;
  EXPECT_EQ(info.fields["Volume label"], "DATA");
  EXPECT_EQ(info.fields["Local path"], "D:\\app.exe");
  char serial[16];
  // The serial is formatted as 0x followed by eight lowercase hex digits, the form lnkinfo prints.
  snprintf(serial, sizeof serial, "0x%08x", platform::VolumeSerialNumber('D'));
  EXPECT_EQ(info.fields["Drive serial number"], serial);
  EXPECT_NE(platform::VolumeSerialNumber('D'), platform::VolumeSerialNumber('C')) << "each volume has its own";
}

// The first object saves and is released at the end of the block. A new object then loads the
// file, so every value checked comes from the file alone. The target path containing "..\\bin"
// comes back with that step removed.
TEST_F(ShellLinkTest, LoadReadsBackEveryField) {
  {
    Link link;
    link.link->SetPath("C:\\varnok\\bin\\..\\bin\\vozuduvi.exe");
    link.link->SetWorkingDirectory("C:\\varnok\\bin");
    link.link->SetArguments("-r");
    link.link->SetDescription("VARNOK");
    link.link->SetShowCmd(SW_SHOWMINNOACTIVE);
    link.link->SetIconLocation("C:\\varnok\\bin\\vozuduvi.exe", 2);
    link.link->SetHotkey(0x0641);
    link.link->SetRelativePath("..\\..\\varnok\\bin\\vozuduvi.exe", 0);
    // Setting fields marks the object dirty. Saving with remember set clears that, so IsDirty then
    // returns S_FALSE.
    EXPECT_EQ(link.file->IsDirty(), S_OK);
    ASSERT_EQ(link.Save("C:\\one.lnk"), S_OK);
    EXPECT_EQ(link.file->IsDirty(), S_FALSE) << "saved with remember";
    LPOLESTR current = nullptr;
    ASSERT_EQ(link.file->GetCurFile(&current), S_OK);
    // GetCurFile hands back memory that the caller must free with CoTaskMemFree.
    EXPECT_EQ(std::u16string(current), u"C:\\one.lnk");
    CoTaskMemFree(current);
  }
  Link back;
  ASSERT_EQ(back.Load("C:\\one.lnk"), S_OK);
  EXPECT_EQ(back.Path(), "C:\\varnok\\bin\\vozuduvi.exe") << "SetPath keeps the full path";
  EXPECT_EQ(back.Get(&IShellLinkA::GetWorkingDirectory), "C:\\varnok\\bin");
  EXPECT_EQ(back.Get(&IShellLinkA::GetArguments), "-r");
  EXPECT_EQ(back.Get(&IShellLinkA::GetDescription), "VARNOK");
  int show = 0;
  back.link->GetShowCmd(&show);
  EXPECT_EQ(show, SW_SHOWMINNOACTIVE);
  char icon[MAX_PATH];
  int index = 0;
  back.link->GetIconLocation(icon, sizeof icon, &index);
  EXPECT_STREQ(icon, "C:\\varnok\\bin\\vozuduvi.exe");
  EXPECT_EQ(index, 2);
  WORD hotkey = 0;
  back.link->GetHotkey(&hotkey);
  EXPECT_EQ(hotkey, 0x0641);
  WIN32_FIND_DATAA data;
  char path[MAX_PATH];
  // Through the WIN32_FIND_DATAA argument, GetPath also reports the target's size and its bare
  // file name.
  EXPECT_EQ(back.link->GetPath(path, sizeof path, &data, 0), S_OK);
  EXPECT_EQ(data.nFileSizeLow, 3000u);
  EXPECT_STREQ(data.cFileName, "vozuduvi.exe");
  EXPECT_EQ(back.link->Resolve(nullptr, SLR_NO_UI), S_OK);
  // A 5-byte buffer holds four characters and the terminator. The cut description still returns
  // S_OK, but a null buffer returns E_INVALIDARG.
  char small[5];
  EXPECT_EQ(back.link->GetDescription(small, sizeof small), S_OK);
  EXPECT_STREQ(small, "VARN") << "cut to the buffer";
  EXPECT_EQ(back.link->GetDescription(nullptr, 10), E_INVALIDARG);
}

// object starts at 1 so the test can see that a failed creation writes null into it. The second
// CoInitialize returns S_FALSE but still needs its own CoUninitialize, which is why there are two
// calls at the end.
TEST_F(ShellLinkTest, ObjectCreationFollowsTheRules) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "already initialised";
  IUnknown* outer = nullptr;
  struct Case {
    const char* what;
    const CLSID& clsid;
    DWORD context;
    const IID& iid;
    bool aggregate;
    HRESULT result;
  } cases[] = {
      {"the shell link", CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IShellLinkA, false, S_OK},
      {"asked for IPersistFile", CLSID_ShellLink, CLSCTX_ALL, IID_IPersistFile, false, S_OK},
      {"asked for IUnknown", CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IUnknown, false, S_OK},
      {"another class", IID_IPersistFile, CLSCTX_INPROC_SERVER, IID_IUnknown, false, REGDB_E_CLASSNOTREG},
      {"local server only", CLSID_ShellLink, CLSCTX_LOCAL_SERVER, IID_IShellLinkA, false, REGDB_E_CLASSNOTREG},
      {"an interface it lacks", CLSID_ShellLink, CLSCTX_INPROC_SERVER, CLSID_ShellLink, false, E_NOINTERFACE},
      {"aggregated", CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IUnknown, true, CLASS_E_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    IUnknown* unknown = nullptr;
    // A non-null outer unknown asks for aggregation, which this class refuses with
    // CLASS_E_NOAGGREGATION. In the other cases, an IID passed as the class id gives
    // REGDB_E_CLASSNOTREG, and a CLSID passed as the interface id gives E_NOINTERFACE.
    outer = c.aggregate ? reinterpret_cast<IUnknown*>(&object) : nullptr;
    EXPECT_EQ(CoCreateInstance(c.clsid, outer, c.context, c.iid, reinterpret_cast<void**>(&unknown)), c.result)
        << c.what;
    EXPECT_EQ(unknown != nullptr, c.result == S_OK) << c.what;
    if (unknown) {
      // Release returns the remaining count, so 0 shows creation handed the caller exactly one
      // reference.
      EXPECT_EQ(unknown->Release(), 0u) << c.what << ": the caller holds the only reference";
    }
  }
  CoUninitialize();
  CoUninitialize();
}

// The first save fails, so no path was remembered. Save(nullptr), which would write to the current
// file, therefore has no file and returns E_INVALIDARG.
TEST_F(ShellLinkTest, AFailedSaveLeavesNothingUnderTheName) {
  Link link;
  link.link->SetPath("C:\\varnok\\bin\\vozuduvi.exe");
  EXPECT_EQ(link.Save("C:\\NOWHERE\\x.lnk"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(link.file->Save(nullptr, TRUE), E_INVALIDARG) << "no current file yet";

  // A small disk: the first link fits, a longer one does not; the first stays as it was.
  machine.SetDrive('E', DRIVE_FIXED, "drive_e", 600);
  // The short link fits on drive E. A 250-character description then makes the next save of the
  // same name fail with ERROR_DISK_FULL.
  ASSERT_EQ(link.Save("E:\\x.lnk"), S_OK);
  std::string before = ReadHost(machine.HostPath("drive_e/x.lnk"));
  link.link->SetDescription(std::string(250, 'd').c_str());
  EXPECT_EQ(link.Save("E:\\x.lnk"), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
  // The failed save must leave the earlier file byte for byte as it was. ListHost lists each name
  // followed by ';', so "x.lnk;" also shows no other file was left behind.
  EXPECT_EQ(ReadHost(machine.HostPath("drive_e/x.lnk")), before);
  EXPECT_EQ(test_support::ListHost(machine.HostPath("drive_e")), "x.lnk;");
}

// Each damaged file must fail with E_FAIL and leave the description set before loading unchanged.
// A missing file gives its own error instead.
TEST_F(ShellLinkTest, DamagedLinkFilesAreRefusedAndChangeNothing) {
  const std::string dir = std::string(QUENDEL_SOURCE_DIR) + "/tests/platform/shell/malformed";
  std::vector<std::string> names;
  // The conversion to std::string keeps only the file name; the full path is rebuilt when each
  // file is read.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  ASSERT_FALSE(names.empty());
  Link link;
  link.link->SetDescription("kept");
  for (const std::string& name : names) {
    WriteHost(Host("bad.lnk"), ReadHost(dir + "/" + name));
    EXPECT_EQ(link.Load("C:\\bad.lnk"), E_FAIL) << name;
    EXPECT_EQ(link.Get(&IShellLinkA::GetDescription), "kept") << name;
  }
  EXPECT_EQ(link.Load("C:\\missing.lnk"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// Tests the encoder and decoder directly, without COM. The flags are never set on in, so the
// expected value is what the encoder works out from the fields filled in: the optional strings
// present, the target's link info, and Unicode.
TEST(ShellLinkFile, EveryFieldSurvivesEncodingAndDecoding) {
  platform::ShellLinkData in;
  in.fileAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY;
  in.creationTime = {1, 2};
  in.accessTime = {3, 4};
  in.writeTime = {5, 6};
  in.fileSize = 77;
  in.iconIndex = -3;
  in.showCommand = 3;
  in.hotKey = 0x0241;
  in.target = "C:\\A\\B.EXE";
  in.driveType = DRIVE_REMOVABLE;
  in.driveSerial = 0xCAFEF00D;
  in.volumeLabel = "DISK1";
  in.name = "N\xE9";
  in.relativePath = ".\\B.EXE";
  in.workingDirectory = "C:\\A";
  in.arguments = "/x";
  in.iconLocation = "C:\\A\\I.ICO";
  std::vector<BYTE> bytes = platform::EncodeShellLink(in);
  platform::ShellLinkData out;
  ASSERT_TRUE(platform::DecodeShellLink(bytes.data(), bytes.size(), &out));
  EXPECT_EQ(out.flags, platform::kLinkHasLinkInfo | platform::kLinkHasName | platform::kLinkHasRelativePath |
                           platform::kLinkHasWorkingDir | platform::kLinkHasArguments |
                           platform::kLinkHasIconLocation | platform::kLinkIsUnicode);
  EXPECT_EQ(out.fileAttributes, in.fileAttributes);
  EXPECT_EQ(out.writeTime.dwHighDateTime, 6u);
  EXPECT_EQ(out.fileSize, 77u);
  EXPECT_EQ(out.iconIndex, -3);
  EXPECT_EQ(out.showCommand, 3u);
  EXPECT_EQ(out.hotKey, 0x0241);
  EXPECT_EQ(out.target, in.target);
  EXPECT_EQ(out.driveType, (DWORD)DRIVE_REMOVABLE);
  EXPECT_EQ(out.driveSerial, 0xCAFEF00Du);
  EXPECT_EQ(out.volumeLabel, "DISK1");
  EXPECT_EQ(out.name, in.name);
  EXPECT_EQ(out.relativePath, in.relativePath);
  EXPECT_EQ(out.workingDirectory, in.workingDirectory);
  EXPECT_EQ(out.arguments, in.arguments);
  EXPECT_EQ(out.iconLocation, in.iconLocation);

  // Every shorter prefix is refused, never read past its end.
  for (size_t n = 0; n < bytes.size() - 4; ++n) {
    platform::ShellLinkData partial;
    EXPECT_FALSE(platform::DecodeShellLink(bytes.data(), n, &partial)) << n << " bytes";
  }
}

}  // namespace
