// The setup program's application object: the owner of every long-lived piece of the
// installation's state, its start-up and shut-down, and small services the pages use.
//
// Other parts of the program reach the one object through GetSetupApp() (the framework's
// AfxGetApp()) and read or write its members directly.
#pragma once

#include "platform/framework/framework.h"

class ComponentGroupMap;
class DestinationTable;
class DisketteArray;
class FileList;
class Path;
class ProgramItemMap;

// The setup types ApplySetupType knows.
enum SetupType {
  kSetupNone = 0,     // no group selected
  kSetupMinimum = 1,  // the groups marked for the minimum installation
  kSetupTypical = 2,  // ... for the typical installation (the default selection)
  kSetupCustom = 3,   // ... offered on the component page
  kSetupAll = 4,      // every group
};

class SetupApp : public CWinApp {
 public:
  SetupApp();
  ~SetupApp() override;

  // Creates the setup profile's containers, loads the product texts, sets the script path
  // and source directory from the program's own location, reads the command line, creates
  // the main window and shows the welcome page. FALSE when the main window cannot be
  // created (the framework then runs ExitInstance).
  BOOL InitInstance() override;
  // Deletes the pages, reports the outcome to the status library when the machine has
  // one, deletes the containers and paths. Returns CWinApp::ExitInstance().
  int ExitInstance() override;
  // An exception that escaped a window's message handler: shown with "Setup cannot
  // continue"; the message's result is 0 and the program goes on.
  LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;

  // Applies the switches of m_lpCmdLine: /D:dir (source and script directory), /B (batch
  // mode), /I (the install conditions may be passed). Everything else is ignored.
  void ReadCommandLine();
  // The source directory becomes `dir` (a backslash appended when missing).
  void SetSourceDirectory(const char* dir);
  // Sets every group's selected flag by the setup type (SetupType); another number
  // leaves the flags as they are.
  void ApplySetupType(int type);
  // Makes sure the distribution file `name` of diskette `disk` is reachable from the
  // source directory, trying the sibling diskette directory and then asking for the
  // diskette (install/ensure_source_file.h); the source directory may move. Returns true
  // when the file is reachable, false when the user cancelled.
  BOOL EnsureSourceFile(const char* name, int disk);

  CString m_strTitle;        // "VARNOK Setup": caption of the main window
  CString m_strGroupName;    // the program group's name
  CString m_strDisplayName;  // the product's name
  CString m_strProgramFile;  // the product's main program; its base name names the report
  DestinationTable* m_pDestinations;
  ComponentGroupMap* m_pGroups;
  ProgramItemMap* m_pProgramItems;
  FileList* m_pFiles;
  DisketteArray* m_pDiskettes;
  Path* m_pScriptPath;  // the setup script: the program's own path with extension "ini"
  Path* m_pSourceDir;   // where the distribution files are; ends in a backslash
  BOOL m_bSuccess;           // success and keep-going flag; once cleared never set again
  BOOL m_bBatch;             // /B
  BOOL m_bIgnoreConditions;  // /I
  BOOL m_bRestartNeeded;     // a file waits for the next start of Windows

 protected:
  DECLARE_MESSAGE_MAP()
};

// The running application object.
SetupApp* GetSetupApp();

// Dispatches every window message waiting for the thread, then returns. A quit message is
// posted again, so that the framework's message loop still ends the program. Messages go
// past the dialog manager: mouse input, painting and button clicks work, dialog keyboard
// navigation does not.
void PumpMessages();
