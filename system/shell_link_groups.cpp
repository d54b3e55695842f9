/*
 * Keeps program groups as folders under the user's Programs folder and program items as .lnk files
 * in them. The constructor finds the Programs folder once, and every group path is that folder
 * plus the group name. AddShortcut makes the shell link object on its first successful use and
 * keeps its IShellLinkA and IPersistFile for later calls; the destructor releases both. The delete
 * calls work on the same paths with plain file and directory calls.
 */
#include "system/shell_link_groups.h"

#include <vector>

#include "system/registry_value.h"

CString g_strGroupFolder;

namespace {

const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

ShellLinkGroups::ShellLinkGroups() : m_pShellLink(nullptr), m_pPersistFile(nullptr) {
  // The value is only read, never written back, and the empty default leaves the string empty when
  // the value is missing or cannot be read.
  RegistryValue programs(HKEY_CURRENT_USER, kShellFoldersKey, "Programs", "", TRUE, FALSE);
  CString folder = static_cast<LPCSTR>(programs);
  if (folder.IsEmpty()) {
    Path windows(Path::kWindowsDirectory);
    folder = windows.GetFolder() + "\\Start Menu\\Programs";
  }
  m_userPrograms.SetFolder(folder);
}

ShellLinkGroups::~ShellLinkGroups() {
  if (m_pShellLink != nullptr) {
    // The persist-file pointer can be null here while the shell link is set, when QueryInterface
    // failed.
    if (m_pPersistFile != nullptr) m_pPersistFile->Release();
    m_pPersistFile = nullptr;
    m_pShellLink->Release();
    m_pShellLink = nullptr;
  }
}

Path ShellLinkGroups::GroupFolder(LPCSTR group) const {
  Path folder = m_userPrograms;
  folder.AppendDirectory(group);
  return folder;
}

BOOL ShellLinkGroups::DeleteProgramItem(LPCSTR group, LPCSTR item) {
  Path link = GroupFolder(group);
  link.SetBaseName(item);
  // SetBaseName then SetExtension gives "<group folder>\<item>.lnk", the same name AddShortcut
  // saves under.
  link.SetExtension("lnk");
  return DeleteFileA(link);
}

// RemoveDirectoryA fails on a folder that still holds files, so every item must be deleted first.
BOOL ShellLinkGroups::DeleteGroup(LPCSTR group) { return RemoveDirectoryA(GroupFolder(group).GetFolder()); }

BOOL ShellLinkGroups::AddShortcut(LPCSTR group, LPCSTR target, LPCSTR arguments, LPCSTR title, LPCSTR, int,
                                  LPCSTR binDirectory, int, int) {
  // COM is initialised on each call before the shell link object is made or used.
  CoInitialize(nullptr);
  if (m_pShellLink == nullptr) {
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&m_pShellLink)))) {
      m_pShellLink = nullptr;
      return FALSE;
    }
    if (FAILED(m_pShellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_pPersistFile)))) {
      m_pPersistFile = nullptr;
      return FALSE;
    }
  }
  Path folder = GroupFolder(group);
  folder.CreateDirectory(TRUE);
  g_strGroupFolder = folder.GetFolder();

  Path link = folder;
  link.SetBaseName(title);
  link.SetExtension("lnk");

  m_pShellLink->SetPath(target);
  m_pShellLink->SetWorkingDirectory(binDirectory);
  m_pShellLink->SetArguments(arguments);
  m_pShellLink->SetDescription(title);

  // A length of -1 counts the terminating null: "C:\A.lnk" gives 9, and the buffer gets one more
  // zero, 10 wide characters.
  int length = MultiByteToWideChar(CP_ACP, 0, link, -1, nullptr, 0);
  if (length <= 0) return FALSE;
  std::vector<WCHAR> wide(static_cast<size_t>(length) + 1, 0);
  MultiByteToWideChar(CP_ACP, 0, link, -1, wide.data(), length);
  // TRUE makes the saved file the link's current file.
  return SUCCEEDED(m_pPersistFile->Save(wide.data(), TRUE));
}
