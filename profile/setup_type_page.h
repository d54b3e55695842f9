// Page 125: the setup type, chosen with one of three picture buttons. Minimum and Typical
// select the groups by their flags and go on to the program group page; Custom leads to
// the component page.
#pragma once

#include "app/wizard_page.h"

class SetupTypePage : public WizardPage {
 public:
  SetupTypePage();
  ~SetupTypePage() override;

  // The picture buttons take their bitmaps; Next is disabled until one is pressed.
  BOOL OnInitDialog() override;
  // Next (only batch mode's automatic step reaches it): Typical.
  void OnOK() override;

  CBitmapButton m_btnMinimum;
  CBitmapButton m_btnTypical;
  CBitmapButton m_btnCustom;

 protected:
  afx_msg void OnMinimum();
  afx_msg void OnTypical();
  afx_msg void OnCustom();
  DECLARE_MESSAGE_MAP()

 private:
  // Applies the setup type; when the selected files fit (or the user goes on anyway),
  // goes on to the program group page.
  void ChooseSetupType(int type);
};
