// Page 108: copies the selected file lines of the setup script into their destinations,
// showing the current source and destination names and the progress in bytes.
#pragma once

#include "app/wizard_page.h"
#include "install/gauge.h"

class ArchiveEntry;
class FileEntry;
class InstallEntry;

class CopyPage : public WizardPage {
 public:
  explicit CopyPage(PageId next);
  ~CopyPage() override;

  // The base initialisation, then the gauge in place of the placeholder 1010. Returns
  // TRUE.
  BOOL OnInitDialog() override;
  // Installs every selected line of the file list in copy order, then creates the
  // program items. Returns the incomplete page (116) as soon as a line leaves the
  // success flag cleared (cancelled, or an error the user would not continue after),
  // else the page's next page. Throws what creating the program items throws.
  PageId Run() override;
  // The Cancel button only asks for cancellation; the question comes at the next
  // progress step.
  void OnCancel() override;

  // The progress hook, every 4096 bytes of source data while an entry is installed:
  // pumps messages, asks about a pending cancel (Yes aborts the current entry, clears
  // the success flag and makes 116 the next page), moves the gauge and names the
  // destination file.
  void OnProgress();
  // Counts an installed entry's uncompressed size as done.
  void AddDone(const ArchiveEntry& entry);
  // Counts a line that is not copied (destination -1) as done.
  void AddSkipped(const FileEntry& line);
  // Names the line in the page, repaints, and installs it.
  void InstallLine(FileEntry& line);

  LONG m_bCancelRequested;
  Gauge m_gauge;
  LONG m_nBytesDone;
  InstallEntry* m_pCurrentEntry;  // borrowed, while one entry is installed

  // The page that is copying; the progress hook of the file lines reaches it here.
  static CopyPage* s_pActivePage;
};
