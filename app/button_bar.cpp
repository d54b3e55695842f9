/*
 * Child dialog under a wizard page that forwards its buttons to that page: Next and Enter call the
 * page's OnOK, Back calls GoBack, and Cancel calls OnCancel. The page is looked up each time as
 * the parent window. Under a parent that is not a WizardPage, the bar skips its layout and its
 * buttons do nothing.
 */
#include "app/button_bar.h"

#include <algorithm>

#include "app/wizard_page.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(ButtonBar, CDialog)
  ON_BN_CLICKED(IDC_BAR_NEXT, OnNext)
  ON_BN_CLICKED(IDC_BAR_BACK, OnBack)
END_MESSAGE_MAP()

ButtonBar::ButtonBar() : CDialog(IDD_BUTTON_BAR, nullptr) {}

ButtonBar::~ButtonBar() = default;

WizardPage* ButtonBar::GetPage() { return dynamic_cast<WizardPage*>(GetParent()); }

BOOL ButtonBar::OnInitDialog() {
  CDialog::OnInitDialog();
  WizardPage* page = GetPage();
  // Without a page parent, the bar keeps its template position and its buttons' template state.
  if (page == nullptr) return TRUE;
  CRect bar, pageWindow, client;
  GetWindowRect(&bar);
  page->GetWindowRect(&pageWindow);
  page->GetClientRect(&client);
  // Example: a page 300 pixels wide and a bar 320 wide both end up 320 wide.
  int width = std::max(pageWindow.Width(), bar.Width());
  // The bar's top goes at the page's client bottom, below the page's controls. The page is then
  // lengthened by the bar's height so that the bar shows.
  MoveWindow((client.Width() - bar.Width()) / 2, client.bottom, width, bar.Height(), FALSE);
  page->MoveWindow(pageWindow.left, pageWindow.top, width, pageWindow.Height() + bar.Height(), FALSE);
  EnableBack(page->m_nBackPage != kNoPage);
  EnableNext(page->m_nNextPage != kNoPage);
  return TRUE;
}

void ButtonBar::OnNext() {
  if (WizardPage* page = GetPage()) page->OnOK();
}

void ButtonBar::OnBack() {
  if (WizardPage* page = GetPage()) page->GoBack();
}

void ButtonBar::OnOK() { OnNext(); }

void ButtonBar::OnCancel() {
  if (WizardPage* page = GetPage()) page->OnCancel();
}

// Because the object deletes itself here, a bar must be created with new and never deleted
// elsewhere.
void ButtonBar::PostNcDestroy() { delete this; }

BOOL ButtonBar::EnableNext(BOOL enable) { return EnableButton(IDC_BAR_NEXT, enable); }

BOOL ButtonBar::EnableBack(BOOL enable) { return EnableButton(IDC_BAR_BACK, enable); }

BOOL ButtonBar::EnableButton(int id, BOOL enable) {
  CWnd* button = GetDlgItem(id);
  if (button == nullptr) return FALSE;
  button->EnableWindow(enable);
  return TRUE;
}
