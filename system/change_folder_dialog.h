// "Change Folder" (template 138): the old-style common file dialog used to pick a folder.
// The folder the user has navigated to is shown in the path field, which the user may
// also edit; OK hands the path field back.
#pragma once

#include "platform/framework/framework.h"

class ChangeFolderDialog : public CFileDialog {
 public:
  ChangeFolderDialog();
  ~ChangeFolderDialog() override;

  // Picks a folder starting at `path` (or its nearest existing parent); on OK `path`
  // receives the path field. An empty `path` is refused with message 27 at once. With
  // `showEdit` the path field can be edited (1002), otherwise it is only shown (1034).
  void Run(CString& path, BOOL showEdit);

  CString m_strCurrentFolder;  // 1088, written by the common dialog
  CString m_strPath;           // 1002
  CString m_strFolderDisplay;  // 1034
  BOOL m_bInitialized;
  BOOL m_bShowEdit;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Widens the hidden current-folder field (so the whole path is written into it), shows
  // the editable or the read-only path field, centres the dialog and fills the controls.
  BOOL OnInitDialog() override;
  // The path field follows the folder the common dialog is in.
  void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override;
  // An empty path field: message 27 and the dialog stays; otherwise the dialog ends with
  // IDOK at once, without the common dialog's file-name checks.
  void OnOK() override;
};
