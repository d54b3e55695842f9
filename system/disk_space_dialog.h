// "Insufficient Disk Space" (template 140): the selected files need more than the
// destination drive has. OK installs anyway; Cancel (the default) goes back.
#pragma once

#include "common/path.h"
#include "platform/framework/framework.h"

class DiskSpaceDialog : public CDialog {
 public:
  // `drivePath` names the destination drive; both counts are bytes.
  DiskSpaceDialog(LPCSTR drivePath, LONG required, LONG available);
  ~DiskSpaceDialog() override;

  CString m_strMessage;  // 1042
  Path m_drivePath;
  LONG m_nRequired;      // shown in 1041
  LONG m_nAvailable;     // shown in 1040

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // String 26 with the drive letter, and both counts with digits grouped by commas.
  BOOL OnInitDialog() override;
};
