// Installing one file line: a plain file copied as one stored entry, or an archive whose
// entries are extracted one after another, with an error of the line offered to the
// user to continue with the next line or to stop.
#include "app/setup_app.h"
#include "common/path.h"
#include "errors/error_dialog.h"
#include "install/copy_page.h"
#include "install/install_entry.h"
#include "profile/file_entry.h"
#include "res/resource.h"

namespace {

// The page's current entry, for as long as one entry is installed.
class CurrentEntry {
 public:
  CurrentEntry(CopyPage& page, InstallEntry& entry) : m_page(page) { m_page.m_pCurrentEntry = &entry; }
  ~CurrentEntry() { m_page.m_pCurrentEntry = nullptr; }
  CurrentEntry(const CurrentEntry&) = delete;
  CurrentEntry& operator=(const CurrentEntry&) = delete;

 private:
  CopyPage& m_page;
};

// Installs `entry` as the page's current entry and counts it as done.
void InstallCurrent(CopyPage& page, InstallEntry& entry) {
  {
    CurrentEntry current(page, entry);
    entry.Install();
  }
  page.AddDone(entry);
}

}  // namespace

void FileEntry::Install(CopyPage& page) {
  SetupApp* app = GetSetupApp();
  m_nBoundarySize = kBoundarySize;
  try {
    if (!app->EnsureSourceFile(m_strName, m_nDiskette)) {
      app->m_bSuccess = 0;
      AfxThrowUserException();
    }
    Path path(*app->m_pSourceDir);
    path.SetFileName(m_strName);
    switch (m_nKind) {
      case 0:
        if (m_nDestination == -1) {
          page.AddSkipped(*this);
        } else {
          OpenRead(path, TRUE);
          CopyPlainFile(page);
        }
        break;
      case 1:
        OpenArchive(path);
        ExtractAll(page);
        break;
      default:
        break;
    }
  } catch (CUserException* e) {
    page.m_nNextPage = IDD_INCOMPLETE;
    app->m_bSuccess = 0;
    e->Delete();
  } catch (CException* e) {
    Path path(m_strName);
    if (!AskContinueOnException(IDS_CANNOT_INSTALL_FILES, e, static_cast<LPCSTR>(path.GetFileName()))) {
      app->m_bSuccess = 0;
    }
    e->Delete();
  }
  // The reader's own Abort stops a codec; this one closes the file, quietly.
  if (IsOpen()) CStdioFile::Abort();
}

void FileEntry::CopyPlainFile(CopyPage& page) {
  SetupApp* app = GetSetupApp();
  Path source(*app->m_pSourceDir);
  source.SetFileName(m_strName);

  InstallEntry entry(*this);
  entry.SetName(source);
  entry.SetDestination(static_cast<SHORT>(m_nDestination));
  entry.SetMethodParameter(0);
  entry.SetSize(static_cast<DWORD>(m_nSize));
  entry.SetStoredSize(static_cast<DWORD>(m_nSize));
  entry.SetCrc(0);
  entry.SetMethod(ArchiveEntry::kMethodStored);
  // Time, attributes and size from the source; the stored size stays the line's, so
  // exactly that many bytes are copied.
  entry.FillFromFile();
  InstallCurrent(page, entry);
}

void FileEntry::ExtractAll(CopyPage& page) {
  SetupApp* app = GetSetupApp();
  InstallEntry entry(*this);
  while (NextEntry(entry, FALSE)) {
    PumpMessages();
    if (!app->m_bSuccess) break;
    InstallCurrent(page, entry);
  }
}

void FileEntry::OnBoundary() {
  if (GetSetupApp()->m_bSuccess && CopyPage::s_pActivePage) CopyPage::s_pActivePage->OnProgress();
}
