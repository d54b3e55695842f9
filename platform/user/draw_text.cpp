// DrawTextA: lines, word wrapping, alignment, '&' prefixes, tabs and ellipses, drawn with
// the device context's font and colours.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// Lays out and draws a counted or null-terminated string inside a rectangle. DrawTextA splits the
// text into paragraphs at line breaks and strips the '&' marks, remembering which character to
// underline. It may then wrap the paragraphs at spaces and shorten them with "...", and finally
// either reports the size or draws line by line. All horizontal positions come from Advances,
// which gets cumulative extents of each tab-free run from GDI and snaps tabs to tab stops.
// Wrapping, ellipses, alignment and the underline therefore share one set of measurements.
struct Line {
  std::string text;
  int underline = -1;  // index in text of the '&'-marked character, -1 for none
};

struct Layout {
  HDC dc;
  UINT format;
  // Tab width in pixels: the number of tab characters times the font's average character width.
  int tabWidth;
};

// Removes the '&' marks: "&&" is a literal '&', "&x" underlines x (the last one wins).
Line StripPrefixes(const std::string& s, bool prefixes) {
  Line line;
  if (!prefixes) {
    line.text = s;
    return line;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    // '&' followed by any character consumes that character. "A&&B" gives "A&B" with no underline,
    // and "Fi&le" gives "File" with underline 2.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&') line.underline = static_cast<int>(line.text.size());
    } else if (s[i] == '&') {
      continue;  // a trailing '&' shows nothing
    }
    line.text += s[i];
  }
  return line;
}

// Position after each character, from the start of the text.
std::vector<int> Advances(const Layout& l, const std::string& s) {
  // after[i] is the x just past character i, measured from the string's start. A tab moves to the
  // next stop strictly past the current x, so with tabWidth 32 a tab at x = 64 jumps to 96.
  std::vector<int> after(s.size(), 0);
  int x = 0;
  size_t start = 0;
  bool tabs = (l.format & DT_EXPANDTABS) != 0;
  while (start < s.size()) {
    size_t end = tabs ? s.find('\t', start) : std::string::npos;
    if (end == std::string::npos) end = s.size();
    int count = static_cast<int>(end - start);
    if (count > 0) {
      std::vector<int> dx(static_cast<size_t>(count), 0);
      int fit = 0;
      SIZE size{};
      // dx receives cumulative extents within the run, so adding x turns them into positions from
      // the string's start.
      GetTextExtentExPointA(l.dc, s.data() + start, count, 0, &fit, dx.data(), &size);
      for (int i = 0; i < count; ++i) after[start + static_cast<size_t>(i)] = x + dx[static_cast<size_t>(i)];
      x += dx[static_cast<size_t>(count - 1)];
    }
    if (end < s.size()) {
      x = l.tabWidth > 0 ? (x / l.tabWidth + 1) * l.tabWidth : x;
      after[end] = x;
    }
    // Steps past the tab. When the string ends in a tab, start passes the end and the loop stops.
    start = end + 1;
  }
  return after;
}

// The width of a text whose advances are `after`.
int WidthOf(const std::vector<int>& after) { return after.empty() ? 0 : after.back(); }

// Re-measures the whole string on each call; an empty string is 0 wide and is not measured.
int WidthOf(const Layout& l, const std::string& s) { return s.empty() ? 0 : WidthOf(Advances(l, s)); }

// Breaks a paragraph into lines no wider than `width` at spaces; a word longer than a
// line stands alone on its line.
void Wrap(const Layout& l, const Line& paragraph, int width, std::vector<Line>* out) {
  const std::string& s = paragraph.text;
  if (s.empty()) {
    out->push_back(paragraph);
    return;
  }
  // One Advances array serves the whole paragraph. Each line subtracts `base`, the advance just
  // before its start, to get widths relative to itself.
  std::vector<int> after = Advances(l, s);
  size_t start = 0;
  while (start < s.size()) {
    int base = start ? after[start - 1] : 0;
    size_t end = start;
    size_t lastBreak = std::string::npos;
    // Takes characters while the line still fits and remembers the last space seen. The first
    // character that overflows ends the scan.
    while (end < s.size() && after[end] - base <= width) {
      if (s[end] == ' ') lastBreak = end;
      ++end;
    }
    size_t next;
    // There are four cases. If the rest fits, the line ends at the text's end. If the overflowing
    // character is a space, the line ends there. If an earlier space exists, the line ends at it.
    // Otherwise the line runs on to the end of the word, even though it overflows.
    if (end == s.size()) {
      next = end;
    } else if (s[end] == ' ') {
      lastBreak = end;
      next = end;
    } else if (lastBreak != std::string::npos) {
      end = lastBreak;
      next = lastBreak;
    } else {
      // The word does not fit: it takes the line whole.
      while (end < s.size() && s[end] != ' ') ++end;
      next = end;
    }
    // Trailing spaces are trimmed from the stored text. The underline is kept only if it falls in
    // the kept part, re-indexed to the line's start.
    size_t trimmed = end;
    while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
    Line line;
    line.text = s.substr(start, trimmed - start);
    if (paragraph.underline >= static_cast<int>(start) && paragraph.underline < static_cast<int>(trimmed))
      line.underline = paragraph.underline - static_cast<int>(start);
    out->push_back(line);
    while (next < s.size() && s[next] == ' ') ++next;
    start = next;
  }
}

// Keeps the longest prefix that ends within the width less the width of "...", then appends the
// dots. If no character fits, the line becomes "..." alone, and an underline at or past the cut is
// dropped. All three ellipsis flags take this same end-of-line path.
void AddEllipsis(const Layout& l, Line* line, int width) {
  std::vector<int> after = Advances(l, line->text);
  if (WidthOf(after) <= width) return;
  static const std::string dots = "...";
  int room = width - WidthOf(l, dots);
  size_t keep = 0;
  while (keep < after.size() && after[keep] <= room) ++keep;
  line->text = line->text.substr(0, keep) + dots;
  if (line->underline >= static_cast<int>(keep)) line->underline = -1;
}

// Draws a line whose advances are `after`.
void DrawLine(const Layout& l, const Line& line, const std::vector<int>& after, int x, int y, const RECT& clip,
              const TEXTMETRICA& tm) {
  // Each tab-free run is drawn at its advance offset, so tabs show as gaps. DT_PREFIXONLY skips
  // the text but still draws the underline.
  bool clipped = !(l.format & DT_NOCLIP);
  if (!(l.format & DT_PREFIXONLY)) {
    size_t start = 0;
    while (start < line.text.size()) {
      size_t end = (l.format & DT_EXPANDTABS) ? line.text.find('\t', start) : std::string::npos;
      if (end == std::string::npos) end = line.text.size();
      int at = x + (start ? after[start - 1] : 0);
      if (end > start)
        ExtTextOutA(l.dc, at, y, clipped ? ETO_CLIPPED : 0, clipped ? &clip : nullptr, line.text.data() + start,
                    static_cast<UINT>(end - start), nullptr);
      start = end + 1;
    }
  }
  if (line.underline < 0 || (l.format & DT_HIDEPREFIX)) return;
  auto u = static_cast<size_t>(line.underline);
  // The underline spans the marked character's advance and is one pixel high, one pixel below the
  // ascent. It is filled with a temporary brush in the current text colour, deleted afterwards.
  int left = x + (u ? after[u - 1] : 0), right = x + after[u];
  RECT bar{left, y + tm.tmAscent + 1, right, y + tm.tmAscent + 2};
  if (clipped && !IntersectRect(&bar, &bar, &clip)) return;
  HBRUSH brush = CreateSolidBrush(GetTextColor(l.dc));
  FillRect(l.dc, &bar, brush);
  DeleteObject(brush);
}

}  // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int nCount, LPRECT lpRect, UINT uFormat) {
  // A null text pointer is accepted only with a count of zero. A negative count means the text's
  // own length.
  if (!hdc || !lpRect || (!lpchText && nCount != 0)) return 0;
  if (nCount < 0) nCount = lpchText ? static_cast<int>(std::strlen(lpchText)) : 0;
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(hdc, &tm)) return 0;
  // DT_TABSTOP takes the tab size in characters from bits 8-15 of the format. A value of 0 is
  // raised to 1, and without the flag it is 8 characters.
  int tabChars = (uFormat & DT_TABSTOP) ? static_cast<int>((uFormat >> 8) & 0xFF) : 8;
  Layout l{hdc, uFormat, std::max(1, tabChars) * std::max<int>(1, tm.tmAveCharWidth)};
  int lineHeight = tm.tmHeight + ((uFormat & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int width = lpRect->right - lpRect->left;
  bool single = (uFormat & DT_SINGLELINE) != 0;
  bool prefixes = !(uFormat & DT_NOPREFIX);

  std::string text(lpchText ? lpchText : "", static_cast<size_t>(nCount));
  std::vector<std::string> paragraphs;
  // Single-line mode drops CR and LF rather than turning them into spaces. Otherwise CR LF, CR or
  // LF each end a paragraph, so "a\r\n\nb" gives three: "a", "" and "b".
  if (single) {
    std::string joined;
    for (char c : text)
      if (c != '\r' && c != '\n') joined += c;
    paragraphs.push_back(joined);
  } else {
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        paragraphs.push_back(current);
        current.clear();
      } else {
        current += text[i];
      }
    }
    paragraphs.push_back(current);
  }

  // Top-left alignment without updating the current position makes the computed x and y the glyph
  // origin. The previous alignment is restored on both return paths below.
  UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  std::vector<Line> lines;
  for (const std::string& p : paragraphs) {
    Line paragraph = StripPrefixes(p, prefixes);
    if ((uFormat & DT_WORDBREAK) && !single)
      Wrap(l, paragraph, width, &lines);
    else
      lines.push_back(paragraph);
  }
  if (uFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (Line& line : lines) AddEllipsis(l, &line, width);

  int height = static_cast<int>(lines.size()) * lineHeight;
  // DT_CALCRECT sets the rectangle's right from the widest line and its bottom from the line
  // count, and draws nothing.
  if (uFormat & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, WidthOf(l, line.text));
    lpRect->right = lpRect->left + widest;
    lpRect->bottom = lpRect->top + height;
    if (oldAlign != GDI_ERROR) SetTextAlign(hdc, oldAlign);
    return height;
  }

  int y = lpRect->top;
  // Vertical centring and bottom alignment apply only to single-line text. With both flags,
  // DT_BOTTOM wins because it is applied last.
  if (single && (uFormat & DT_VCENTER)) y = lpRect->top + (lpRect->bottom - lpRect->top - lineHeight) / 2;
  if (single && (uFormat & DT_BOTTOM)) y = lpRect->bottom - lineHeight;
  int first = y;
  for (const Line& line : lines) {
    std::vector<int> after = Advances(l, line.text);
    int w = WidthOf(after);
    int x = lpRect->left;
    if (uFormat & DT_CENTER)
      x = lpRect->left + (width - w) / 2;
    else if (uFormat & DT_RIGHT)
      x = lpRect->right - w;
    DrawLine(l, line, after, x, y, *lpRect, tm);
    y += lineHeight;
  }
  if (oldAlign != GDI_ERROR) SetTextAlign(hdc, oldAlign);
  // A single line that was moved down returns its height measured from the rectangle's top, so a
  // centred line also counts the space above it.
  if (single && (uFormat & (DT_VCENTER | DT_BOTTOM))) return y - lpRect->top;
  return y - first;
}
