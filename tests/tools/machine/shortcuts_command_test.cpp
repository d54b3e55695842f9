// quendel-machine shortcuts on links the shell link object saved: each with the fields
// that say where it leads.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/machine/tool_runner.h"

namespace {

// Builds the link through the shell link object and saves it through its IPersistFile, releasing
// both interfaces after the save.
void SaveLink(const char* file, const char* title, const char* target, const char* directory, const char* arguments) {
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  link->SetPath(target);
  link->SetWorkingDirectory(directory);
  link->SetArguments(arguments);
  link->SetDescription(title);
  std::u16string name;
  // Save takes a UTF-16 name; each byte is widened on its own, which is enough for the plain ASCII
  // paths used here.
  for (const char* p = file; *p; ++p) name.push_back(char16_t(static_cast<unsigned char>(*p)));
  EXPECT_EQ(persist->Save(name.c_str(), TRUE), S_OK);
  persist->Release();
  link->Release();
}

TEST(ShortcutsCommand, ShowsWhereEachLinkLeads) {
  TempMachine machine;
  // COM must be initialized before CoCreateInstance, and is released again before the tool runs in
  // its own process.
  CoInitialize(nullptr);
  // The subdirectory must exist before Save can write a link into it.
  CreateDirectoryA("C:\\WINDOWS\\Start Menu\\Programs\\VARNOK", nullptr);
  SaveLink("C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\Tools.lnk", "Tools", "C:\\varnok\\bin\\tools.exe",
           "C:\\varnok\\bin", "-t \"a b\"");
  SaveLink("C:\\WINDOWS\\Start Menu\\Programs\\VARNOK.lnk", "VARNOK", "C:\\varnok\\bin\\vozuduvi.exe", "", "");
  CoUninitialize();
  ToolResult result = RunTool({"shortcuts"});
  EXPECT_EQ(result.status, 0) << result.err;
  // For each link the tool prints its path, then name, target, working directory and arguments, an
  // empty field leaving nothing after the colon; VARNOK.lnk comes before the subdirectory's link.
  EXPECT_EQ(result.out,
            "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK.lnk\n"
            "  name: VARNOK\n"
            "  target: C:\\varnok\\bin\\vozuduvi.exe\n"
            "  working directory: \n"
            "  arguments: \n"
            "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\Tools.lnk\n"
            "  name: Tools\n"
            "  target: C:\\varnok\\bin\\tools.exe\n"
            "  working directory: C:\\varnok\\bin\n"
            "  arguments: -t \"a b\"\n");
}

}  // namespace
