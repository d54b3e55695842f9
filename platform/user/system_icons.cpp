/*
 * Draws the built-in 32x32 pictures of system icons and cursors into two caller buffers of
 * kSystemIconSize*kSystemIconSize entries each, a colour and a transparency flag per pixel. Each
 * public call first builds a Canvas, which marks every pixel transparent, so an unknown id returns
 * false with an empty picture. Icon shapes are decided per pixel centre by distance tests against
 * lines, circles and an ellipse, then marks are laid over them with rectangles or character
 * patterns; cursors use patterns only. All drawing passes through Canvas::Set, which drops pixels
 * outside the square.
 */
#include "platform/user/system_icons.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kRed = 0xFF0000,
                   kMaroon = 0x800000, kBlue = 0x0000FF, kNavy = 0x000080, kGreen = 0x00FF00;

class Canvas {
 public:
  Canvas(uint32_t* rgb, bool* transparent) : rgb_(rgb), transparent_(transparent) {
    std::fill(rgb_, rgb_ + kSystemIconSize * kSystemIconSize, 0u);
    std::fill(transparent_, transparent_ + kSystemIconSize * kSystemIconSize, true);
  }
  // Row-major, 32 entries a row; a point outside the square is ignored, so shapes may overhang the
  // edges.
  void Set(int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= kSystemIconSize || y >= kSystemIconSize) return;
    rgb_[y * kSystemIconSize + x] = color;
    transparent_[y * kSystemIconSize + x] = false;
  }
  // Right and bottom are exclusive: Rect(14, 10, 18, 19) covers columns 14 to 17 and rows 10 to
  // 18.
  void Rect(int left, int top, int right, int bottom, uint32_t color) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Set(x, y, color);
  }
  // A picture given as rows of characters: each character maps to a colour, ' ' is
  // left alone.
  void Pattern(int left, int top, const char* const* rows, int count, uint32_t ink, uint32_t paper = kWhite) {
    // rows must hold at least count strings; rows may differ in length, each ending at its zero.
    // '#' and 'X' take ink, '.' takes paper.
    for (int y = 0; y < count; ++y)
      for (int x = 0; rows[y][x]; ++x) {
        if (rows[y][x] == '#' || rows[y][x] == 'X') Set(left + x, top + y, ink);
        if (rows[y][x] == '.') Set(left + x, top + y, paper);
      }
  }

 private:
  uint32_t* rgb_;
  bool* transparent_;
};

// Signed distance of (px,py) from the line through a and b, positive on the left.
double EdgeDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  // The cross product over the length from a to b, so a and b must differ. With y growing
  // downward, a=(0,0), b=(10,0), p=(5,3) gives (5*0 - 3*10)/10 = -3: below a rightward line is its
  // right side.
  return ((px - ax) * dy - (py - ay) * dx) / std::sqrt(dx * dx + dy * dy);
}

void Exclamation(Canvas& c) {
  const double ax = 16, ay = 1, bx = 1, by = 29, cx = 31, cy = 29;  // apex, left, right: inside is positive
  for (int y = 0; y < kSystemIconSize; ++y)
    for (int x = 0; x < kSystemIconSize; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // The smallest of the three is the distance to the nearest edge, positive only inside the
      // triangle.
      double d = std::min({EdgeDistance(px, py, ax, ay, bx, by), EdgeDistance(px, py, bx, by, cx, cy),
                           EdgeDistance(px, py, cx, cy, ax, ay)});
      // Within 1.3 of an edge is the black outline; the rest of the inside is yellow.
      if (d >= 0) c.Set(x, y, d < 1.3 ? kBlack : kYellow);
    }
  // The bar, its narrower foot and the dot, drawn over the yellow after the triangle.
  c.Rect(14, 10, 18, 19, kBlack);
  c.Rect(15, 19, 17, 21, kBlack);
  c.Rect(14, 23, 18, 26, kBlack);
}

void Stop(Canvas& c) {
  for (int y = 0; y < kSystemIconSize; ++y)
    for (int x = 0; x < kSystemIconSize; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double r = std::hypot(px - 16, py - 16);
      // Beyond radius 15 stays transparent; the ring from 13.8 to 15 is maroon.
      if (r > 15) continue;
      uint32_t color = r > 13.8 ? kMaroon : kRed;
      // Two diagonal bands within 1.8 of px==py and of px+py==32, kept between 8.5 and 23.5: pixel
      // (10,10) has centre (10.5,10.5), radius about 7.8 and px-py of 0, so it is white.
      bool inX = px > 8.5 && px < 23.5 && py > 8.5 && py < 23.5 &&
                 (std::fabs(px - py) <= 1.8 || std::fabs(px + py - 32) <= 1.8);
      c.Set(x, y, inX ? kWhite : color);
    }
}

// The speech balloon of the question and information icons.
void Balloon(Canvas& c) {
  for (int y = 0; y < kSystemIconSize; ++y)
    for (int x = 0; x < kSystemIconSize; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // e is 1 on the ellipse centred at (16,13) with half-axes 14.5 and 11.5, below 1 inside it.
      double e = std::hypot((px - 16) / 14.5, (py - 13) / 11.5);
      double tail = std::min({EdgeDistance(px, py, 9, 21, 3, 30), EdgeDistance(px, py, 3, 30, 15, 23),
                              EdgeDistance(px, py, 15, 23, 9, 21)});
      bool inBody = e <= 1.0;
      // Only the part of the tail triangle below y 21 counts.
      bool inTail = tail >= 0 && py > 21;
      if (!inBody && !inTail) continue;
      // The body outline is the band where e exceeds 0.92, left open where the tail lies more than
      // 1.2 inside it so the two join; tail pixels outside the body within 1.2 of a tail edge are
      // outline.
      bool edge = (inBody && e > 0.92 && !(inTail && tail > 1.2)) || (inTail && !inBody && tail < 1.2);
      c.Set(x, y, edge ? kBlack : kWhite);
    }
}

void Question(Canvas& c) {
  // The balloon comes first because the mark is drawn over it.
  Balloon(c);
  static const char* const kMark[] = {
      "  ####  ", " ##  ## ", "##    ##", "      ##", "     ## ", "    ##  ",
      "   ##   ", "   ##   ", "        ", "   ##   ", "   ##   "};
  c.Pattern(12, 6, kMark, 11, kBlue);
}

void Information(Canvas& c) {
  Balloon(c);
  static const char* const kMark[] = {
      "  ##  ", "  ##  ", "      ", " ###  ", "  ##  ", "  ##  ",
      "  ##  ", "  ##  ", "  ##  ", " #### "};
  c.Pattern(13, 6, kMark, 10, kBlue);
}

void Application(Canvas& c) {
  c.Rect(2, 4, 30, 28, kBlack);
  // A navy strip in rows 5 to 8 over a white area in rows 9 to 26, inside a one-pixel black frame.
  c.Rect(3, 5, 29, 9, kNavy);
  c.Rect(3, 9, 29, 27, kWhite);
}

void WinLogo(Canvas& c) {
  c.Rect(4, 4, 15, 15, kRed);
  c.Rect(17, 4, 28, 15, kGreen);
  c.Rect(4, 17, 15, 28, kBlue);
  c.Rect(17, 17, 28, 28, kYellow);
}

}  // namespace

bool DrawSystemIcon(WORD id, uint32_t* rgb, bool* transparent) {
  Canvas c(rgb, transparent);
  switch (id) {
    case 32512: Application(c); return true;
    case 32513: Stop(c); return true;
    case 32514: Question(c); return true;
    case 32515: Exclamation(c); return true;
    case 32516: Information(c); return true;
    case 32517: WinLogo(c); return true;
    default: return false;
  }
}

bool DrawSystemCursor(WORD id, uint32_t* rgb, bool* transparent, POINT* hotspot) {
  Canvas c(rgb, transparent);
  static const char* const kArrow[] = {
      "X",          "XX",          "X.X",        "X..X",      "X...X",     "X....X",     "X.....X",
      "X......X",   "X.......X",   "X........X", "X.....XXXXX", "X..X..X",  "X.X X..X",   "XX  X..X",
      "X    X..X",  "     X..X",   "      X..X", "      X..X", "       XX"};
  static const char* const kHourglass[] = {
      "XXXXXXXXXXX", "X.........X", " X.......X ", " X.......X ", "  X.....X  ", "   X...X   ",
      "    X.X    ", "   X...X   ", "  X.....X  ", " X.......X ", " X.......X ", "X.........X",
      "XXXXXXXXXXX"};
  static const char* const kBeam[] = {"XXX XXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
                                      "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
                                      "   X   ", "   X   ", "XXX XXX"};
  switch (id) {
    case 32513:  // IDC_IBEAM
      // The beam is 7 wide and 15 tall placed at (12,8), so its centre is column 15, row 15, the
      // hotspot.
      c.Pattern(12, 8, kBeam, 15, kBlack);
      *hotspot = POINT{15, 15};
      return true;
    case 32514:  // IDC_WAIT
    case 32650:  // IDC_APPSTARTING
      // The hourglass is 11 wide and 13 tall at (10,9), centred on (15,15) like the beam.
      c.Pattern(10, 9, kHourglass, 13, kBlack);
      *hotspot = POINT{15, 15};
      return true;
    case 32512: case 32515: case 32516: case 32640: case 32641: case 32642: case 32643:
    case 32644: case 32645: case 32646: case 32648: case 32651:
      // Each id listed here shares the arrow, whose tip at the top left corner is the hotspot.
      c.Pattern(0, 0, kArrow, 19, kBlack);
      *hotspot = POINT{0, 0};
      return true;
    default:
      // hotspot is written only for a known id.
      return false;
  }
}

}  // namespace platform
