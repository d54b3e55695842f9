/*
 * Keeps every page object in PageRegistry by id and moves between pages with ShowPage. ShowPage
 * finds or makes the target, passes over pages that decline, records the way back, shows the
 * target and hides the page it left. A page's first initialisation posts WM_WIZARD_STEP, and the
 * handler runs Run() and follows the page id it returns. Pages register in their constructor and
 * leave the registry in their destructor or in DeleteAllPages.
 */
#include "app/wizard_page.h"

#include "app/button_bar.h"
#include "app/main_wnd.h"
#include "app/setup_app.h"
#include "errors/error_dialog.h"
#include "errors/exceptions.h"
#include "res/resource.h"

CMapWordToOb PageRegistry(10);
WizardPage* CurrentPage = nullptr;

namespace {

// More pages passed over in one navigation than the page table has means a loop.
constexpr int kMostPassedOver = 16;

WizardPage* FindPage(PageId id) {
  CObject* page = nullptr;
  if (!PageRegistry.Lookup(static_cast<WORD>(id), page)) return nullptr;
  return static_cast<WizardPage*>(page);
}

// Destroying the main window ends the program.
void EndWizard() {
  CWnd* mainWnd = AfxGetMainWnd();
  if (mainWnd != nullptr) mainWnd->DestroyWindow();
}

// Navigation reached an id no page stands for: the operation is not supported.
void ReportMissingPage() {
  CXNotSupportedException error;
  ReportException(IDS_SETUP_CANNOT_CONTINUE, &error);
  GetSetupApp()->m_bSuccess = 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(WizardPage, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATEAPP()
  ON_MESSAGE(WM_WIZARD_STEP, OnWizardStep)
  ON_COMMAND(IDC_BAR_BACK, GoBack)
END_MESSAGE_MAP()

WizardPage::WizardPage(PageId id, PageId next)
    : CDialog(static_cast<UINT>(id), nullptr),
      m_nPageId(id),
      m_nNextPage(next),
      m_nBarTemplate(IDD_BUTTON_BAR),
      m_bVisited(0),
      m_nBackPage(kNoPage),
      m_pButtonBar(nullptr) {
  CObject* previous = nullptr;
  // The older page's destructor still finds itself registered, so it removes its key and stops
  // being CurrentPage before this page takes the id.
  if (PageRegistry.Lookup(static_cast<WORD>(id), previous)) delete previous;
  PageRegistry.SetAt(static_cast<WORD>(id), this);
}

WizardPage::~WizardPage() {
  CObject* registered = nullptr;
  // Only its own entry is removed. After DeleteAllPages has emptied the registry the lookup fails
  // and nothing changes.
  if (PageRegistry.Lookup(static_cast<WORD>(m_nPageId), registered) && registered == this) {
    PageRegistry.RemoveKey(static_cast<WORD>(m_nPageId));
  }
  if (CurrentPage == this) CurrentPage = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void WizardPage::PositionPage() { CenterWindow(); }

PageId WizardPage::Run() { return kNoPage; }

BOOL WizardPage::ConfirmCancel() {
  return AfxMessageBox(IDS_CONFIRM_EXIT, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL WizardPage::ShouldShow() { return TRUE; }

BOOL WizardPage::CreatePageWindow() { return Create(static_cast<UINT>(m_nPageId), nullptr); }

BOOL WizardPage::OnInitDialog() {
  CDialog::OnInitDialog();
  PositionPage();
  // Batch mode shrinks the page to zero size so it runs unseen. The post below runs Run() only
  // after the page is shown, once the message loop reaches it.
  if (GetSetupApp()->m_bBatch) MoveWindow(0, 0, 0, 0, TRUE);
  ShowWindow(SW_SHOW);
  PostMessage(WM_WIZARD_STEP, 0, 0);
  return TRUE;
}

void WizardPage::OnOK() { ShowPage(m_nNextPage, FALSE); }

void WizardPage::OnCancel() {
  if (m_nNextPage == kEndOfWizard) {
    OnOK();
    return;
  }
  if (!ConfirmCancel()) return;
  // MarkFailed sets the next page to the incomplete page first, so this call goes there.
  MarkFailed();
  ShowPage(m_nNextPage, FALSE);
}

void WizardPage::PostNcDestroy() {}

void WizardPage::GoBack() { ShowPage(m_nBackPage, TRUE); }

void WizardPage::MarkFailed() {
  m_nNextPage = IDD_INCOMPLETE;
  GetSetupApp()->m_bSuccess = 0;
}

void WizardPage::EnableNext(BOOL enable) {
  if (m_pButtonBar != nullptr) m_pButtonBar->EnableNext(enable);
}

int WizardPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_nBarTemplate != 0) {
    m_pButtonBar = new ButtonBar;
    if (!m_pButtonBar->Create(static_cast<UINT>(m_nBarTemplate), this)) {
      delete m_pButtonBar;
      m_pButtonBar = nullptr;
    }
  }
  return 0;
}

void WizardPage::OnDestroy() {
  // Only the pointer is cleared here; from then on EnableNext does nothing.
  m_pButtonBar = nullptr;
  CDialog::OnDestroy();
}

void WizardPage::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CMainWnd* mainWnd = dynamic_cast<CMainWnd*>(AfxGetMainWnd());
  if (mainWnd != nullptr && mainWnd->m_pPalette != nullptr) {
    CDC* dc = GetDC();
    dc->SelectPalette(mainWnd->m_pPalette, FALSE);
    dc->RealizePalette();
    ReleaseDC(dc);
    mainWnd->InvalidateRect(nullptr, TRUE);
  }
  CDialog::OnActivateApp(bActive, dwThreadID);
}

LRESULT WizardPage::OnWizardStep(WPARAM, LPARAM) {
  // Starts at the incomplete page, so a step that throws leads there. A step that returns 0 waits
  // for the user, except in batch mode, where OnOK goes on as Next would.
  PageId next = IDD_INCOMPLETE;
  try {
    next = Run();
  } catch (CException* e) {
    ReportException(IDS_SETUP_CANNOT_CONTINUE, e);
    MarkFailed();
    e->Delete();
  }
  if (next != kNoPage) {
    ShowPage(next, FALSE);
  } else if (GetSetupApp()->m_bBatch) {
    OnOK();
  }
  return 0;
}

void ShowPage(PageId id, BOOL backwards) {
  if (id == kEndOfWizard) {
    EndWizard();
    return;
  }
  WizardPage* previous = CurrentPage;
  PageId previousId = previous != nullptr ? previous->m_nPageId : kNoPage;

  WizardPage* target = nullptr;
  int passed = 0;
  bool rejected = false;
  // Example: Next goes from A to B, B declines and its next page is C, so the loop goes from B to
  // C and stops. C's back page becomes A, so Back from C skips B. A missing id, or more than 16
  // pages passed over, leads once to the incomplete page; a second failure ends the wizard.
  while (target == nullptr) {
    if (id == kEndOfWizard) {
      EndWizard();
      return;
    }
    WizardPage* page = id != kNoPage ? FindPage(id) : nullptr;
    if (page == nullptr && id != kNoPage) page = MakePage(id);
    if (page == nullptr || ++passed > kMostPassedOver) {
      if (rejected) {
        EndWizard();
        return;
      }
      rejected = true;
      ReportMissingPage();
      id = IDD_INCOMPLETE;
      backwards = FALSE;
      passed = 0;
      continue;
    }
    if (page->ShouldShow()) {
      target = page;
    } else {
      id = backwards ? page->m_nBackPage : page->m_nNextPage;
    }
  }

  // Going backwards leaves the recorded back page alone, so a page's way back is fixed by its
  // first forward arrival.
  if (!backwards && target->m_nBackPage == kNoPage) target->m_nBackPage = previousId;
  CurrentPage = target;
  if (target->GetSafeHwnd() != nullptr) {
    target->ShowWindow(SW_SHOW);
  } else {
    if (!target->CreatePageWindow()) AfxThrowResourceException();
    // A newly created page shows itself in OnInitDialog; UpdateWindow then paints it at once.
    target->UpdateWindow();
  }
  // Showing the page that is already current neither hides it nor marks it visited.
  if (previous != nullptr && previous != target) {
    previous->m_bVisited = 1;
    if (previous->GetSafeHwnd() != nullptr) previous->ShowWindow(SW_HIDE);
  }
}

void DeleteAllPages() {
  // Taken out of the registry first: a page's destructor leaves the registry alone then.
  CObArray pages;
  POSITION position = PageRegistry.GetStartPosition();
  while (position != nullptr) {
    WORD id = 0;
    CObject* page = nullptr;
    PageRegistry.GetNextAssoc(position, id, page);
    pages.Add(page);
  }
  PageRegistry.RemoveAll();
  for (int i = 0; i < pages.GetSize(); ++i) delete pages[i];
  CurrentPage = nullptr;
}
