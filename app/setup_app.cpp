/*
 * Application object. InitInstance creates the profile tables and paths, reads the command line,
 * creates the main window and shows the welcome page. ExitInstance deletes the pages, reports
 * success or failure, and frees the tables. m_bSuccess starts true and is cleared by a failed
 * start or an abandoned installation, which decides the reported status.
 */
#include "app/setup_app.h"

#include "app/argument_map.h"
#include "app/install_status.h"
#include "app/main_wnd.h"
#include "app/wizard_page.h"
#include "common/path.h"
#include "errors/error_dialog.h"
#include "install/ensure_source_file.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "res/resource.h"

namespace {

template <class T>
void DeleteAndClear(T*& p) {
  // Nulling the pointer makes a second call do nothing.
  delete p;
  p = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(SetupApp, CWinApp)
END_MESSAGE_MAP()

SetupApp::SetupApp()
    : m_pDestinations(nullptr),
      m_pGroups(nullptr),
      m_pProgramItems(nullptr),
      m_pFiles(nullptr),
      m_pDiskettes(nullptr),
      m_pScriptPath(nullptr),
      m_pSourceDir(nullptr),
      m_bSuccess(1),
      m_bBatch(0),
      m_bIgnoreConditions(0),
      m_bRestartNeeded(0) {}

SetupApp::~SetupApp() = default;

SetupApp* GetSetupApp() { return static_cast<SetupApp*>(AfxGetApp()); }

BOOL SetupApp::InitInstance() {
  m_pDestinations = new DestinationTable;
  m_pGroups = new ComponentGroupMap;
  m_pProgramItems = new ProgramItemMap;
  m_pFiles = new FileList;
  m_pDiskettes = new DisketteArray;

  m_strTitle.LoadString(IDS_TITLE);
  m_strGroupName.LoadString(IDS_GROUP_NAME);
  m_strProgramFile.LoadString(IDS_PROGRAM_FILE);
  m_strDisplayName.LoadString(IDS_DISPLAY_NAME);

  m_pScriptPath = new Path;
  m_pScriptPath->SetToModuleFile();
  m_pScriptPath->SetExtension("ini");
  m_pSourceDir = new Path(Path::kProgramDirectory);
  // Set before any page can copy files, and cleared in ExitInstance before the tables are deleted.
  FileEntry::s_pfnLocateSource = &LocateSourceFile;

  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  // Must come after both paths exist, since /D moves them, and before CreateFrame, which reads
  // m_bBatch.
  ReadCommandLine();

  // Not deleted on failure: a frame destroyed during its creation deletes itself.
  CMainWnd* mainWnd = new CMainWnd;
  if (!mainWnd->CreateFrame()) return FALSE;
  m_pMainWnd = mainWnd;
  try {
    ShowPage(IDD_WELCOME, FALSE);
  } catch (CException* e) {
    // No page to go on from: the run ends at once and reports the failure.
    ReportException(IDS_SETUP_CANNOT_CONTINUE, e);
    e->Delete();
    m_bSuccess = 0;
    return FALSE;
  }
  return TRUE;
}

int SetupApp::ExitInstance() {
  // The pages go first, while the tables they may use still exist.
  DeleteAllPages();

  CString message;
  message.LoadString(m_bSuccess ? IDS_STATUS_SUCCESS : IDS_STATUS_FAILED);
  CString reportName = Path(m_strProgramFile).GetBaseName();
  // The report is made however the run ended, with the base name of the program file, version
  // "1.0" and locale "ENU".
  ReportInstallStatus(reportName, "", m_strDisplayName, "1.0", message, m_bSuccess, "ENU", nullptr);

  FileEntry::s_pfnLocateSource = nullptr;
  DeleteAndClear(m_pDestinations);
  DeleteAndClear(m_pGroups);
  DeleteAndClear(m_pProgramItems);
  DeleteAndClear(m_pFiles);
  DeleteAndClear(m_pDiskettes);
  DeleteAndClear(m_pScriptPath);
  DeleteAndClear(m_pSourceDir);
  return CWinApp::ExitInstance();
}

LRESULT SetupApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
  // Reports the exception and returns 0 as the message's result; the message loop goes on.
  ReportException(IDS_SETUP_CANNOT_CONTINUE, e);
  return 0;
}

void SetupApp::ReadCommandLine() {
  ArgumentMap arguments(m_lpCmdLine, '/');
  CString directory;
  if (arguments.GetSwitch("D", directory, nullptr)) {
    // /D sets both the source directory and the script's folder, so the script is read from there.
    SetSourceDirectory(directory);
    m_pScriptPath->SetFolder(directory);
  }
  if (arguments.HasSwitch("B")) m_bBatch = 1;
  if (arguments.HasSwitch("I")) m_bIgnoreConditions = 1;
}

void SetupApp::SetSourceDirectory(const char* dir) { m_pSourceDir->SetFolder(dir); }

void SetupApp::ApplySetupType(int type) {
  // A type out of range leaves every group's selection as it was.
  if (type < kSetupNone || type > kSetupAll) return;
  POSITION position = m_pGroups->GetStartPosition();
  while (position != nullptr) {
    CString name;
    void* value = nullptr;
    m_pGroups->GetNextAssoc(position, name, value);
    ComponentGroup* group = static_cast<ComponentGroup*>(value);
    switch (type) {
      case kSetupNone: group->m_bSelected = 0; break;
      case kSetupMinimum: group->m_bSelected = group->m_bInMinimum; break;
      case kSetupTypical: group->m_bSelected = group->m_bInTypical; break;
      case kSetupCustom: group->m_bSelected = group->m_bInCustomList; break;
      case kSetupAll: group->m_bSelected = 1; break;
    }
  }
}

// The :: prefix calls the free function rather than this member.
BOOL SetupApp::EnsureSourceFile(const char* name, int disk) { return ::EnsureSourceFile(*this, name, disk); }

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // WM_QUIT is posted again so the framework's main loop still receives it and ends the run;
      // removed here alone, it would leave the setup running.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
