/*
 * Shows the destination drive's shortfall: the constructor stores the drive path and both byte
 * counts, and the texts are built when the dialog opens.
 */
#include "system/disk_space_dialog.h"

#include "res/resource.h"
#include "system/format_number.h"

DiskSpaceDialog::DiskSpaceDialog(LPCSTR drivePath, LONG required, LONG available)
    : CDialog(IDD_DISK_SPACE, NULL), m_drivePath(drivePath), m_nRequired(required), m_nAvailable(available) {}

DiskSpaceDialog::~DiskSpaceDialog() = default;

void DiskSpaceDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SPACE_MESSAGE, m_strMessage);
}

BOOL DiskSpaceDialog::OnInitDialog() {
  // Formatted before the base OnInitDialog, whose data exchange copies m_strMessage into control
  // 1042; the two counts are written straight into their controls instead.
  FormatResource(m_strMessage, IDS_INSUFFICIENT_SPACE, static_cast<LPCSTR>(m_drivePath.GetDrive()));
  SetDlgItemText(IDC_SPACE_REQUIRED, FormatNumber(m_nRequired, TRUE));
  SetDlgItemText(IDC_SPACE_AVAILABLE, FormatNumber(m_nAvailable, TRUE));
  return CDialog::OnInitDialog();
}
