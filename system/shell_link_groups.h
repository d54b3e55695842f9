// The program group as a folder of the Start menu's Programs folder, and its items as
// shell link files made through the platform's shell link object.
#pragma once

#include "common/path.h"
#include "system/progman_client.h"

// The full path of the program group's folder (drive, colon, directories; no trailing
// backslash); empty until the first AddShortcut.
extern CString g_strGroupFolder;

class ShellLinkGroups : public ProgManClient {
 public:
  // The user's Programs folder: the "Programs" value of HKEY_CURRENT_USER's Shell Folders
  // key, else the Windows directory's "Start Menu\Programs".
  ShellLinkGroups();
  // Releases the shell link object's interfaces.
  ~ShellLinkGroups() override;

  // Deletes "<group folder>\<item>.lnk"; TRUE when it was deleted.
  BOOL DeleteProgramItem(LPCSTR group, LPCSTR item) override;
  // Removes the group's folder (which must be empty); TRUE when it was removed.
  BOOL DeleteGroup(LPCSTR group) override;
  // Makes "<Programs>\<group>\<title>.lnk" leading to `target` with `arguments`, the
  // description `title` and the working directory `binDirectory`; the group's folder is
  // created (an empty group name puts the link into the Programs folder itself) and
  // becomes g_strGroupFolder. The item's working directory, the icon index, the show
  // command and `reserved` are not used. Returns whether the link was saved; FALSE also
  // when the shell link object cannot be made.
  virtual BOOL AddShortcut(LPCSTR group, LPCSTR target, LPCSTR arguments, LPCSTR title, LPCSTR workingDirectory,
                           int iconIndex, LPCSTR binDirectory, int showCommand, int reserved);

  IShellLinkA* m_pShellLink;
  IPersistFile* m_pPersistFile;
  Path m_userPrograms;

 private:
  // The group's folder path (a directory path, ending in a backslash).
  Path GroupFolder(LPCSTR group) const;
};
