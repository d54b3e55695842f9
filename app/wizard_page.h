// The wizard's pages and the navigation between them.
//
// Each page is a modeless dialog made from the template whose id is the page's id, owned
// by the main window; one page is visible at a time. ShowPage is the one way from page to
// page: it makes a page on first use (MakePage), lets it decline to be shown (it is then
// passed over in the direction of travel), records the way back, shows the new page and
// hides the old one. Page id -1 ends the wizard.
//
// Right after its first display a page posts itself WM_WIZARD_STEP; the handler runs the
// page's automatic step, Run(), under an exception guard. A failed step is reported with
// "Setup cannot continue" and leads to the incomplete page (116).
#pragma once

#include "platform/framework/framework.h"

// A page's id: its dialog template id. -1 ends the wizard; 0 is no page.
typedef LONG PageId;

enum : PageId {
  kNoPage = 0,
  kEndOfWizard = -1,
};

// Posted by a page to itself once it is first shown.
#define WM_WIZARD_STEP (WM_USER + 201)

class ButtonBar;

class WizardPage : public CDialog {
 public:
  // Enters the page into PageRegistry under `id` (replacing a page with the same id).
  WizardPage(PageId id, PageId next);
  // Destroys the page's window if it still exists.
  ~WizardPage() override;

  // ---- Added operations, in this order ----------------------------------------------
  // Places the page: centred over its owner.
  virtual void PositionPage();
  // The automatic step, run once after the page's window was created and initialised.
  // Returns the page to go to, or 0 to wait for the user. Throws what the step throws.
  virtual PageId Run();
  // Asks whether the installation is to be abandoned; true for Yes.
  virtual BOOL ConfirmCancel();
  // Whether the navigator stops at this page (true) or passes over it.
  virtual BOOL ShouldShow();
  // Creates the page's modeless window from its template, owned by the main window.
  // Returns whether the window was created.
  virtual BOOL CreatePageWindow();

  // Data exchange, placing, (in batch mode) shrinking to nothing, showing, then posting
  // WM_WIZARD_STEP. Pages that override it call it first.
  BOOL OnInitDialog() override;
  // Next: shows m_nNextPage.
  void OnOK() override;
  // Cancel, Esc and the close box: a closing page (next page -1) ends the wizard; any
  // other asks ConfirmCancel() and on Yes marks the installation failed and goes on to
  // the incomplete page.
  void OnCancel() override;
  // The page object outlives its window: nothing to do.
  void PostNcDestroy() override;

  // Back: shows m_nBackPage going backwards.
  void GoBack();
  // Next page := the incomplete page; the installation's success flag := 0.
  void MarkFailed();
  // Enables or disables Next on the page's button bar (the page must have one).
  void EnableNext(BOOL enable);

  PageId m_nPageId;
  PageId m_nNextPage;
  LONG m_nBarTemplate;  // the button bar's template, or 0 for none
  BOOL m_bVisited;      // the page has been left at least once
  PageId m_nBackPage;   // fixed at the first arrival going forward
  ButtonBar* m_pButtonBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The button bar goes with the page's window.
  afx_msg void OnDestroy();
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg LRESULT OnWizardStep(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// Every page object made so far, by page id. Owns the pages until DeleteAllPages.
extern CMapWordToOb PageRegistry;
// The page shown last; null until the first page is shown.
extern WizardPage* CurrentPage;

// Shows page `id` (see above). Going to -1 destroys the main window, which ends the
// program. An id the page table does not know is reported as "Setup cannot continue"
// (an operation that is not supported) and the wizard goes on to the incomplete page with
// the success flag cleared. Throws the framework's resource exception when the page's
// window cannot be created (the previous page then stays visible).
void ShowPage(PageId id, BOOL backwards);
// The page table: a new page object for `id` with its next page id, or null for an id
// the table does not have (or a page that does not exist yet).
WizardPage* MakePage(PageId id);
// Deletes every page in PageRegistry and empties it.
void DeleteAllPages();
