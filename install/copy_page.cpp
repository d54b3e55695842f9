/*
 * Copies the selected file lines behind a byte gauge. Run installs each selected line. Meanwhile
 * s_pActivePage lets the lines' boundary hook reach OnProgress, which shows the bytes of finished
 * or skipped entries plus the bytes written of the current one. Cancel only sets a flag that
 * OnProgress turns into a question.
 */
#include "install/copy_page.h"

#include "app/setup_app.h"
#include "install/install_entry.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "res/resource.h"

namespace {

// The gauge's style: child, visible, border.
const DWORD kGaugeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// Makes a page the active copy page for as long as it copies, however the copy ends.
class ActivePage {
 public:
  explicit ActivePage(CopyPage* page) { CopyPage::s_pActivePage = page; }
  ~ActivePage() { CopyPage::s_pActivePage = nullptr; }
  ActivePage(const ActivePage&) = delete;
  ActivePage& operator=(const ActivePage&) = delete;
};

}  // namespace

CopyPage* CopyPage::s_pActivePage = nullptr;

CopyPage::CopyPage(PageId next)
    : WizardPage(IDD_COPY, next), m_bCancelRequested(0), m_gauge(0, 99, 0), m_nBytesDone(0), m_pCurrentEntry(nullptr) {
  m_nBarTemplate = 0;
}

CopyPage::~CopyPage() {
  // A page destroyed while still registered must not leave the static pointer dangling.
  if (s_pActivePage == this) s_pActivePage = nullptr;
}

BOOL CopyPage::OnInitDialog() {
  WizardPage::OnInitDialog();
  m_gauge.Create(kGaugeStyle, CRect(0, 0, 0, 0), this, IDC_GAUGE);
  return TRUE;
}

PageId CopyPage::Run() {
  SetupApp* app = GetSetupApp();
  FileList& files = *app->m_pFiles;
  // The gauge counts bytes up to the value RequiredSpace gives, replacing the range it was
  // constructed with.
  m_gauge.m_nMinimum = 1;
  m_gauge.m_nMaximum = static_cast<DWORD>(files.RequiredSpace(0, FALSE));
  m_gauge.SetPos(0, FALSE);

  // Registered until Run returns or throws, program item creation included.
  ActivePage active(this);
  POSITION pos = files.GetHeadPosition();
  while (pos) {
    FileEntry* line = static_cast<FileEntry*>(files.GetNext(pos));
    if (line->IsSelected()) InstallLine(*line);
    // Checked after every line, selected or not, so a cancel or a declined error stops the walk at
    // once.
    if (!app->m_bSuccess) return IDD_INCOMPLETE;
  }
  app->m_pProgramItems->CreateItems();
  return m_nNextPage;
}

void CopyPage::OnCancel() { m_bCancelRequested = TRUE; }

void CopyPage::OnProgress() {
  if (!m_pCurrentEntry) return;
  // Read before messages are pumped. For example, 20000 bytes done plus 4096 written shows 24096.
  DWORD position = static_cast<DWORD>(m_nBytesDone) + static_cast<DWORD>(m_pCurrentEntry->m_nBytesWritten);
  PumpMessages();
  if (m_bCancelRequested) {
    if (ConfirmCancel()) {
      // The entry is written to its end, then the cancel is raised (Extract).
      m_pCurrentEntry->m_pSource->Abort();
      GetSetupApp()->m_bSuccess = 0;
      m_nNextPage = IDD_INCOMPLETE;
      return;
    }
    // The user answered No, so the request is dropped and the question comes back only after
    // Cancel is pressed again.
    m_bCancelRequested = 0;
  }
  m_gauge.SetPos(position, TRUE);
  SetDlgItemText(IDC_DESTINATION_FILE, m_pCurrentEntry->m_destinationPath);
}

void CopyPage::AddDone(const ArchiveEntry& entry) {
  m_nBytesDone = static_cast<LONG>(static_cast<DWORD>(m_nBytesDone) + entry.GetSize());
}

void CopyPage::AddSkipped(const FileEntry& line) {
  m_nBytesDone = static_cast<LONG>(static_cast<DWORD>(m_nBytesDone) + static_cast<DWORD>(line.m_nSize));
}

void CopyPage::InstallLine(FileEntry& line) {
  SetDlgItemText(IDC_SOURCE_FILE, line.m_strName);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  line.Install(*this);
}
