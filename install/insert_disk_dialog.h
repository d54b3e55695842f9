// The Insert Diskette dialog (template 113): asks for the diskette that holds a file,
// by its label or its number, and lets the user type (or, with Browse, pick) another
// location. OK closes it only once the file is found there; until then it flashes and
// beeps.
#pragma once

#include "common/path.h"
#include "errors/error_dialog.h"

class InsertDiskDialog : public ExpandingDialog {
 public:
  // `filePath`: the full path at which the file was expected; `disk`: the diskette that
  // holds it.
  InsertDiskDialog(CWnd* owner, const Path& filePath, int disk);
  ~InsertDiskDialog() override;

  // The base initialisation, then the request (1026), the explanation (1033, string 28
  // with the file path), the location (1001: drive and directory of the file path), and
  // the dialog centred.
  BOOL OnInitDialog() override;
  // Closes with IDOK when the file is in the location typed; otherwise flashes the
  // window, beeps (MB_ICONASTERISK) and stays open.
  void OnOK() override;

  CString m_strLocation;  // edit 1001
  LONG m_nDiskette;
  Path m_filePath;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Picks a folder, shown read-only, starting at the location; the choice replaces the
  // location. The file is looked for only when OK is pressed.
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()
};

// The request of the dialog: by label when the diskette has one ("Please insert the
// diskette labelled '<label>' in drive <drive>:"), else by number.
CString InsertDiskRequest(const char* label, int disk, const char* drive);
