// The progress gauge: the percentage it shows, the clamping of positions, its place in
// the copy page, and what it paints, pixel by pixel.
#include "install/gauge.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/install/install_fixture.h"

namespace {

using install_test::InstallFixture;

TEST(GaugePercent, FollowsTheRangeAndDividesLargeValues) {
  struct Case {
    DWORD minimum, maximum, position;
    int percent;  // -1: nothing shown
  } cases[] = {
      {1, 0, 1, 0},                          // nothing to copy
      {5, 5, 5, -1},                         // an empty range
      {0, 99, 0, 0},
      {1, 101, 51, 50},
      {1, 100, 100, 100},
      {0, 20000000, 10000000, 50},           // all divided by 1000
      {0, 20000000, 500, 0},                 // the divided position is 0
      {1, 4000000000u, 4000000000u, 100},    // would overflow undivided
      {1, 4000000000u, 1000000000u, 25},
      {1000001, 1000900, 1000500, -1},       // the division makes the range empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.maximum) + " " + std::to_string(c.position));
    EXPECT_EQ(GaugePercent(c.minimum, c.maximum, c.position), c.percent);
  }
}

TEST(Gauge, SetPosAppliesTheMaximumFirstThenTheMinimum) {
  struct Case {
    DWORD minimum, maximum, position, stored;
  } cases[] = {
      {1, 0, 0, 1}, {0, 99, 150, 99}, {10, 20, 5, 10}, {10, 20, 15, 15}, {1, 0, 5, 1},
  };
  for (const Case& c : cases) {
    Gauge gauge(c.minimum, c.maximum, 0);
    gauge.SetPos(c.position, FALSE);
    EXPECT_EQ(gauge.m_nPosition, c.stored) << c.minimum << " " << c.maximum << " " << c.position;
  }
}

class GaugeTest : public InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    ASSERT_TRUE(m_page.Create(IDD_COPY));
    CWnd* placeholder = m_page.GetDlgItem(IDC_GAUGE);
    ASSERT_NE(placeholder, nullptr);
    m_placeholder = placeholder->m_hWnd;
    placeholder->GetWindowRect(&m_placeholderRect);
    ASSERT_TRUE(m_gauge.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), &m_page, IDC_GAUGE));
    m_gauge.GetClientRect(&m_client);
    m_highlight = GetSysColor(COLOR_HIGHLIGHT);
    m_window = GetSysColor(COLOR_WINDOW);
  }
  void TearDown() override {
    m_gauge.DestroyWindow();
    m_page.DestroyWindow();
    InstallFixture::TearDown();
  }

  void Show(DWORD minimum, DWORD maximum, DWORD position) {
    m_gauge.m_nMinimum = minimum;
    m_gauge.m_nMaximum = maximum;
    m_gauge.SetPos(position, TRUE);
  }
  COLORREF Pixel(int x, int y) {
    CClientDC dc(&m_gauge);
    return dc.GetPixel(x, y);
  }
  // The colours of the top row (above the text), one letter a pixel: H highlight,
  // W window, ? anything else.
  std::string TopRow() {
    std::string row;
    for (int x = 0; x < m_client.Width(); ++x) {
      COLORREF c = Pixel(x, 0);
      row += c == m_highlight ? 'H' : c == m_window ? 'W' : '?';
    }
    return row;
  }
  // How many pixels of the middle rows have colour `c` in columns [from, to).
  int Count(COLORREF c, int from, int to) {
    int n = 0;
    for (int y = 1; y < m_client.Height() - 1; ++y)
      for (int x = from; x < to; ++x) n += Pixel(x, y) == c;
    return n;
  }

  CDialog m_page;
  Gauge m_gauge{0, 99, 0};
  HWND m_placeholder = nullptr;
  CRect m_placeholderRect;
  CRect m_client;
  COLORREF m_highlight = 0, m_window = 0;
};

TEST_F(GaugeTest, TakesThePlaceAndIdOfThePlaceholder) {
  EXPECT_FALSE(IsWindow(m_placeholder));
  EXPECT_EQ(m_page.GetDlgItem(IDC_GAUGE)->m_hWnd, m_gauge.m_hWnd);
  CRect rect;
  m_gauge.GetWindowRect(&rect);
  EXPECT_EQ(rect, m_placeholderRect);
  EXPECT_EQ(install_test::TextOf(m_gauge.m_hWnd), "Gauge");
  EXPECT_EQ(m_gauge.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_BORDER), DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER));
  EXPECT_GT(m_client.Width(), 100);
}

TEST_F(GaugeTest, NothingToCopyShowsZeroPercentAndNoFill) {
  Show(1, 0, 0);
  EXPECT_EQ(m_gauge.m_nPosition, 1u);
  EXPECT_EQ(TopRow(), std::string(m_client.Width(), 'W'));
  EXPECT_GT(Count(m_highlight, 0, m_client.Width()), 0) << "the text \"0%\" in the highlight colour";
}

TEST_F(GaugeTest, FillsFromTheLeftInProportion) {
  const int w = m_client.Width();
  struct Case {
    DWORD minimum, maximum, position;
    int filled;  // columns
  } cases[] = {
      {1, 20000001, 10000001, 50 * w / 100},  // large values, 50%
      {1, 20000000, 500, 0},                 // large values, 0%
      {1, 101, 26, 25 * w / 100},
      {1, 1000, 1000, w},                    // 100% fills the whole width
      {1, 1000, 5000, w},                    // clamped to the maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maximum) + " " + std::to_string(c.position));
    Show(c.minimum, c.maximum, c.position);
    EXPECT_EQ(TopRow(), std::string(c.filled, 'H') + std::string(w - c.filled, 'W'));
    // The text is drawn over both parts in the other part's colour.
    if (c.filled > w / 2) {
      EXPECT_GT(Count(m_window, 0, c.filled), 0);
    } else {
      EXPECT_GT(Count(m_highlight, c.filled, w), 0);
    }
  }
  // At 100% the edges are filled all the way down.
  for (int y = 0; y < m_client.Height(); ++y) {
    EXPECT_EQ(Pixel(0, y), m_highlight);
    EXPECT_EQ(Pixel(w - 1, y), m_highlight);
  }
}

TEST_F(GaugeTest, AnEmptyRangePaintsNothing) {
  const int w = m_client.Width();
  Show(1, 101, 76);
  const std::string before = TopRow();
  ASSERT_EQ(before, std::string(75 * w / 100, 'H') + std::string(w - 75 * w / 100, 'W'));
  Show(7, 7, 0);
  EXPECT_EQ(TopRow(), before);
}

}  // namespace
