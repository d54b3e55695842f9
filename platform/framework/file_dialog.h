// CFileDialog: the common file dialog (GetOpenFileNameA, GetSaveFileNameA) as a CDialog.
//
// The dialog's window is tied to the object when the common dialog first calls the
// object's hook (its WM_INITDIALOG), and from then on its messages go through the message
// map: OnInitDialog runs then, and OK and Cancel reach the virtual OnOK and OnCancel,
// whose defaults hand them to the common dialog (which checks the file name and ends the
// dialog). The dialog's selection changes reach OnLBSelChangedNotify, its file-name check
// OnFileNameOK. Only the old-style dialog exists: OFN_EXPLORER is set by the constructor,
// as the framework does, but the dialog shown is always the old style.
#pragma once

#include <string>

#include "platform/framework/dialog.h"
#include "platform/user/commdlg.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter: pairs "description|pattern|", ended by a further "|". The flags get
  // OFN_ENABLEHOOK and OFN_EXPLORER added; m_ofn may be changed before DoModal.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                       CWnd* pParentWnd = NULL);
  ~CFileDialog() override;

  // Runs the dialog: IDOK when a file was chosen (or the dialog was ended with IDOK),
  // IDCANCEL otherwise (CommDlgExtendedError tells a failure from a cancel).
  int DoModal() override;

  // The chosen file: full path, name with extension, extension, name without extension.
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  OPENFILENAMEA m_ofn;

 protected:
  // The common dialog has filled its controls: data exchange into the controls.
  BOOL OnInitDialog() override;
  // Hand OK and Cancel to the common dialog.
  void OnOK() override;
  void OnCancel() override;
  // A selection changed in list or combo nIDBox (iCurSel, nCode CD_LBSELCHANGE ...).
  virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
  // Before a file name is accepted: TRUE keeps the dialog open. The default accepts.
  virtual BOOL OnFileNameOK();

  BOOL m_bOpenFileDialog;
  std::string m_strFilter;  // the filter with its separators made zeros
  char m_szFileName[MAX_PATH];
  char m_szFileTitle[64];

 private:
  static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
