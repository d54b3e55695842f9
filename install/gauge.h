// The horizontal percentage bar of the copy page: filled from the left in the highlight
// colour, with the percentage centred over the whole bar, drawn in the window colour over
// the filled part and in the highlight colour over the empty part.
#pragma once

#include "platform/framework/framework.h"

class Gauge : public CWnd {
 public:
  Gauge(DWORD minimum, DWORD maximum, DWORD position);
  ~Gauge() override;

  using CWnd::Create;
  // Creates the bar as child `id` of `parent`. When `parent` has a control with this id
  // (the template's placeholder), the bar takes that control's client rectangle, in
  // `parent`'s client coordinates, and the placeholder is destroyed; otherwise `rect` is
  // used. The window has the framework's default class and the text "Gauge". Returns the
  // framework's creation result.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Stores `position` limited to the range (the maximum applied first, then the
  // minimum, unsigned) and invalidates the bar without erasing; with `repaintNow` it is
  // painted at once.
  void SetPos(DWORD position, BOOL repaintNow);

  // Read and written directly by the owning page.
  DWORD m_nMinimum;
  DWORD m_nMaximum;
  DWORD m_nPosition;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The percentage the bar shows for these values, or -1 when it shows nothing (an empty
// range). Values above 1000000 are all divided by 1000 first, so that the arithmetic
// stays within 32 bits.
int GaugePercent(DWORD minimum, DWORD maximum, DWORD position);
