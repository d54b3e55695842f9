/*
 * Draws a percentage bar as a framework child window. Create places it over a placeholder control.
 * SetPos clamps and stores the position and requests a repaint. OnPaint turns the three stored
 * values into a percentage through GaugePercent and draws the same centred text twice, each pass
 * clipped to one side of the fill. The owning page may also write the fields directly; the bar
 * then shows the new values only at its next paint.
 */
#include "install/gauge.h"

namespace {

// Up to this limit, (position - minimum) * 100 stays at most 100000000, well below 2^32.
const DWORD kScaleAbove = 1000000;
const DWORD kScale = 1000;

}  // namespace

BEGIN_MESSAGE_MAP(Gauge, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

Gauge::Gauge(DWORD minimum, DWORD maximum, DWORD position)
    : m_nMinimum(minimum), m_nMaximum(maximum), m_nPosition(position) {}

Gauge::~Gauge() = default;

BOOL Gauge::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  CRect place(rect);
  if (parent) {
    // The placeholder's client rectangle is taken to screen coordinates and then into the parent's
    // client coordinates, so the bar covers exactly the area the placeholder had.
    if (CWnd* placeholder = parent->GetDlgItem(static_cast<int>(id))) {
      placeholder->GetClientRect(&place);
      placeholder->ClientToScreen(&place);
      parent->ScreenToClient(&place);
      placeholder->DestroyWindow();
    }
  }
  return CWnd::Create(nullptr, "Gauge", style, place, parent, id);
}

void Gauge::SetPos(DWORD position, BOOL repaintNow) {
  DWORD p = position;
  // The maximum is applied before the minimum, so when the minimum exceeds the maximum the stored
  // position is the minimum.
  if (p > m_nMaximum) p = m_nMaximum;
  if (p < m_nMinimum) p = m_nMinimum;
  m_nPosition = p;
  // Before Create there is no window, so only the stored value changes.
  if (!GetSafeHwnd()) return;
  Invalidate(FALSE);
  if (repaintNow) UpdateWindow();
}

int GaugePercent(DWORD minimum, DWORD maximum, DWORD position) {
  if (maximum == minimum) return -1;
  if (minimum > kScaleAbove || maximum > kScaleAbove || position > kScaleAbove) {
    minimum /= kScale;
    maximum /= kScale;
    position /= kScale;
    // Values close together may meet after the division: nothing to show then either.
    if (maximum == minimum) return -1;
  }
  // Example: the range 2500000..5000000 at 3750000 scales to 2500..5000 at 3750, giving 1250 * 100
  // / 2500 = 50.
  int percent = static_cast<int>((position - minimum) * 100u / (maximum - minimum));
  return percent > 0 ? percent : 0;
}

void Gauge::OnPaint() {
  CPaintDC dc(this);
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
  COLORREF back = GetSysColor(COLOR_WINDOW);
  CRect client;
  GetClientRect(&client);

  int percent = GaugePercent(m_nMinimum, m_nMaximum, m_nPosition);
  // With an empty range the handler returns before drawing, so not even the background is painted.
  if (percent < 0) return;

  CString text;
  text.Format("%d%%", percent);
  int textHeight = dc.GetTextExtent(text).cy;
  dc.SetTextAlign(TA_CENTER | TA_TOP);

  // The bar is split at the filled width: 40% of a 200-pixel bar fills 80 pixels, and the empty
  // part starts at pixel 80.
  int fillWidth = percent * client.Width() / 100;
  CRect filled(client.left, client.top, client.left + fillWidth, client.bottom);
  CRect empty(client.left + fillWidth, client.top, client.right, client.bottom);
  int x = client.Width() / 2;
  int y = (client.Height() - textHeight) / 2;

  dc.SetBkColor(fill);
  dc.SetTextColor(back);
  // Both passes place the whole text at the same centre. ETO_CLIPPED limits each pass to its own
  // rectangle and ETO_OPAQUE fills that rectangle with the background colour, so the text changes
  // colour exactly where it crosses the edge of the fill.
  dc.ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &filled, text, nullptr);
  dc.SetBkColor(back);
  dc.SetTextColor(fill);
  dc.ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &empty, text, nullptr);
}
