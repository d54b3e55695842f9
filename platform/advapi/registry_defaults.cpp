// The registry of a freshly installed PC: the keys and values that programs installed on it
// read (the Start menu folders, the program files folder, the version of Windows), with the
// Windows directory at C:\WINDOWS on either version.
#include <initializer_list>
#include <utility>

#include "platform/advapi/registry.h"
#include "platform/advapi/registry_store.h"

namespace platform {
namespace {

using Texts = std::initializer_list<std::pair<const char*, const char*>>;

// Splits the path at backslashes and walks down from root, creating each missing key, then returns
// the deepest key. It is called only with the fixed paths in this file, none of which starts with
// or doubles a backslash.
RegistryNode* Key(RegistryNode* root, const char* path) {
  std::vector<std::string> names;
  SplitRegistryPath(path, &names);
  return root->WalkOrCreate(names);
}

// Every text is stored as REG_SZ with its terminating zero counted: "4.0" becomes 4 bytes and ""
// becomes a single zero byte. A name already on the key keeps its place and has only its data
// replaced.
void SetTexts(RegistryNode* root, const char* path, Texts texts) {
  RegistryNode* key = Key(root, path);
  for (const auto& [name, text] : texts) {
    std::string s(text);
    // The + 1 takes in the terminating zero that c_str guarantees after the last character.
    key->SetValue(name, REG_SZ, std::vector<uint8_t>(s.c_str(), s.c_str() + s.size() + 1));
  }
}

void FillLocalMachine(bool nt, RegistryNode* root) {
  // Created even though it is empty, so that HKEY_CLASSES_ROOT, which the registry maps onto this
  // key, can be opened on a fresh machine.
  Key(root, "SOFTWARE\\Classes");
  SetTexts(root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
           {{"ProgramFilesDir", "C:\\Program Files"},
            {"CommonFilesDir", "C:\\Program Files\\Common Files"},
            {"SystemRoot", "C:\\WINDOWS"},
            {"MediaPath", "C:\\WINDOWS\\MEDIA"},
            {"DevicePath", "C:\\WINDOWS\\INF"},
            {"RegisteredOwner", "VARNOK User"},
            {"RegisteredOrganization", ""}});
  if (nt) {
    SetTexts(root, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
             {{"CurrentVersion", "4.0"},
              {"CurrentBuildNumber", "1381"},
              {"CurrentType", "Uniprocessor Free"},
              {"SystemRoot", "C:\\WINDOWS"},
              {"RegisteredOwner", "VARNOK User"},
              {"RegisteredOrganization", ""}});
    Key(root, "SYSTEM\\CurrentControlSet\\Control\\Session Manager");
  } else {
    // These go into the same CurrentVersion key as the common texts above. They are appended after
    // those seven values, and enumeration shows values in this order.
    SetTexts(root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
             {{"ProductName", "Microsoft Windows 95"},
              {"Version", "Windows 95"},
              {"VersionNumber", "4.00.950"}});
  }
  // Key alone creates empty keys with no values, for programs that open these keys before writing
  // below them.
  Key(root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths");
  Key(root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
}

void FillCurrentUser(RegistryNode* root) {
  SetTexts(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
           {{"Desktop", "C:\\WINDOWS\\Desktop"},
            {"Programs", "C:\\WINDOWS\\Start Menu\\Programs"},
            {"Start Menu", "C:\\WINDOWS\\Start Menu"},
            {"Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
            {"Recent", "C:\\WINDOWS\\Recent"},
            {"SendTo", "C:\\WINDOWS\\SendTo"},
            {"Fonts", "C:\\WINDOWS\\FONTS"},
            {"Templates", "C:\\WINDOWS\\ShellNew"},
            {"NetHood", "C:\\WINDOWS\\NetHood"},
            {"Personal", "C:\\My Documents"}});
  Key(root, "Control Panel\\Desktop");
}

}  // namespace

// Every id other than kLocalMachine gets the current-user contents, and nt matters only for the
// machine hive.
void FillFreshRegistry(HiveId id, bool nt, RegistryNode* root) {
  if (id == HiveId::kLocalMachine) {
    FillLocalMachine(nt, root);
  } else {
    FillCurrentUser(root);
  }
}

}  // namespace platform
