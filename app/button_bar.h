// The Back, Next and Cancel buttons under a wizard page: a child dialog (template 129)
// attached below the page's own controls when the page's window is created.
#pragma once

#include "platform/framework/framework.h"

class WizardPage;

class ButtonBar : public CDialog {
 public:
  ButtonBar();
  ~ButtonBar() override;

  // Lays the bar out under the page's client area, centred as the template places the
  // buttons and reaching at least to the page's right edge, and grows the page downward by
  // the bar's height. Back is enabled when the page has a back page, Next when it has a
  // next page (once: later changes of either do not change the buttons).
  BOOL OnInitDialog() override;
  // Cancel (button 2, Esc in the bar): the page's OnCancel().
  void OnCancel() override;
  // Enter in the bar: the page's Next.
  void OnOK() override;
  // The bar object goes with its window.
  void PostNcDestroy() override;

  // Enable or disable Next (1020) or Back (1027). Return whether the button exists.
  BOOL EnableNext(BOOL enable);
  BOOL EnableBack(BOOL enable);

 protected:
  // The page the bar belongs to: its parent window.
  WizardPage* GetPage();
  BOOL EnableButton(int id, BOOL enable);

  afx_msg void OnNext();
  afx_msg void OnBack();
  DECLARE_MESSAGE_MAP()
};
