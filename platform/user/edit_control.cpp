// The "Edit" control: single-line with caret, selection and horizontal auto-scroll, and
// multi-line with word wrap, CR LF line breaks and vertical scrolling.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/scroll_bar.h"

namespace platform {
namespace {

// Runs the edit box: its window procedure plus one EditState per window, kept in a shared table
// from WM_NCCREATE until WM_NCDESTROY. Typing, deletion, cut, paste and EM_REPLACESEL all go
// through ReplaceSelection, which enforces the text limit. It then calls Changed, which updates
// the window text, rebuilds the line table with Layout, clamps scrolling and notifies the parent;
// WM_SETTEXT calls Changed directly. Painting, caret placement and hit testing all read the line
// table and the width cache, so Layout must follow any change to text, font, size or margins. Cut,
// copy and paste use one string shared by all edits.
constexpr int kDefaultLimit = 32767;
constexpr int kMargin = 2;

// One displayed line. start indexes st.text. length excludes the LF and the CR before it, but a
// wrapped line includes the spaces that follow its break.
struct Line {
  int start = 0;
  int length = 0;  // without the line break
};

struct EditState {
  HFONT font = nullptr;
  std::string text;
  int anchor = 0;  // selection: from anchor to caret
  int caret = 0;
  int limit = kDefaultLimit;
  int scrollX = 0;    // single-line: pixels scrolled to the left
  int firstLine = 0;  // multi-line: first visible line
  bool focus = false;
  bool tracking = false;
  bool modified = false;
  bool multiline = false;
  bool scrollBar = false;
  int leftMargin = kMargin, rightMargin = kMargin;
  int lineHeight = 13;
  // Indexed by the displayed byte, so in password mode only '*' is measured. MeasureFont resets
  // the cache whenever the font changes and presets the tab entry.
  mutable int widths[256] = {};  // a cache: -1 until a character is first measured
  std::vector<Line> lines;
};

// A single table serves all edit windows and is looked up by handle on every message.
WindowStates<EditState>& States() {
  static WindowStates<EditState> states;
  return states;
}

std::string& Clipboard() {
  static std::string clipboard;
  return clipboard;
}

int Length(const EditState& st) { return static_cast<int>(st.text.size()); }
int SelMin(const EditState& st) { return std::min(st.anchor, st.caret); }
int SelMax(const EditState& st) { return std::max(st.anchor, st.caret); }
bool ReadOnly(HWND hwnd) { return (WindowStyle(hwnd) & ES_READONLY) != 0; }

// The combo box an edit belongs to (the edit field of a drop-down combo box), or null.
HWND ComboOf(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  char name[16] = {};
  if (parent && GetClassNameA(parent, name, sizeof name) && lstrcmpiA(name, "ComboBox") == 0) return parent;
  return nullptr;
}

// The line height and tab width of the font; the other widths are measured as characters
// first need them, since measuring a character means loading its glyph.
void MeasureFont(EditState& st) {
  // The tab width is fixed at eight average character widths. lineHeight is at least 1, so later
  // divisions by it never divide by zero.
  std::fill(std::begin(st.widths), std::end(st.widths), -1);
  MeasureWith(st.font, [&](HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    st.lineHeight = std::max<int>(1, tm.tmHeight);
    st.widths[static_cast<unsigned char>('\t')] = 8 * std::max<int>(1, tm.tmAveCharWidth);
  });
}

char Shown(HWND hwnd, char c) { return (WindowStyle(hwnd) & ES_PASSWORD) ? '*' : c; }

int CharWidth(HWND hwnd, const EditState& st, char c) {
  const char shown = Shown(hwnd, c);
  // The reference points into the mutable cache, so a const state can still fill an entry on first
  // use. An entry still at -1 reads as 0 and is measured again on the next call.
  int& width = st.widths[static_cast<unsigned char>(shown)];
  if (width < 0)
    MeasureWith(st.font, [&](HDC dc) {
      SIZE size{};
      GetTextExtentPoint32A(dc, &shown, 1, &size);
      width = size.cx;
    });
  return std::max(width, 0);
}

int TextWidth(HWND hwnd, const EditState& st, int from, int to) {
  int w = 0;
  for (int i = from; i < to; ++i) w += CharWidth(hwnd, st, st.text[i]);
  return w;
}

RECT Client(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

int Available(HWND hwnd, const EditState& st) {
  // The client width less both margins, never below 1.
  return std::max(1, static_cast<int>(Client(hwnd).right) - st.leftMargin - st.rightMargin);
}

bool Wraps(HWND hwnd) {
  DWORD style = WindowStyle(hwnd);
  // Only multi-line edits without horizontal scrolling wrap. ES_AUTOHSCROLL or a horizontal bar
  // keeps each paragraph on one line.
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// Splits the text into lines: at CR LF (or a lone LF) and, when the control wraps, at
// the last blank that lets a line fit (a word longer than the line is cut).
void Layout(HWND hwnd, EditState& st) {
  st.lines.clear();
  if (!st.multiline) {
    st.lines.push_back(Line{0, Length(st)});
    return;
  }
  bool wrap = Wraps(hwnd);
  int avail = Available(hwnd, st);
  int n = Length(st);
  int p = 0;
  while (true) {
    // pe stops at the next LF. A CR just before that LF is left out of the line, but a CR at the
    // very end of the text stays in. next points past the LF, or is -1 for the last paragraph.
    int pe = p;
    while (pe < n && st.text[pe] != '\n') ++pe;
    int next = pe < n ? pe + 1 : -1;
    if (pe > p && st.text[pe - 1] == '\r' && pe < n) --pe;
    int i = p;
    // An empty paragraph still gets a zero-length line, so the caret has a place after a trailing
    // CR LF.
    if (i == pe) st.lines.push_back(Line{p, 0});
    while (i < pe) {
      int j = i, w = 0, lastBreak = -1;
      while (j < pe) {
        int cw = CharWidth(hwnd, st, st.text[j]);
        // A character that would overflow ends the line. The first character is always taken, so
        // even one wider than the line still moves i forward.
        if (wrap && w + cw > avail && j > i) break;
        w += cw;
        if (st.text[j] == ' ' || st.text[j] == '\t') lastBreak = j + 1;
        ++j;
      }
      // A broken line ends after its last blank when there is one, and mid-word otherwise; the
      // spaces that follow join this line. With width 50 and 10-pixel characters, "aaa bbb" gives
      // lines of 4 and 3.
      if (j < pe) {
        if (lastBreak > i) j = lastBreak;
        while (j < pe && st.text[j] == ' ') ++j;
      }
      st.lines.push_back(Line{i, j - i});
      i = j;
    }
    if (next < 0) break;
    p = next;
  }
}

// Keeps the last line whose start is at or before the index, so an index on a wrap boundary
// belongs to the following line.
int LineOf(const EditState& st, int index) {
  int line = 0;
  for (int i = 0; i < static_cast<int>(st.lines.size()); ++i)
    if (st.lines[i].start <= index) line = i;
  return line;
}

int VisibleLines(HWND hwnd, const EditState& st) {
  return std::max(1, static_cast<int>(Client(hwnd).bottom) / st.lineHeight);
}

int LineCount(const EditState& st) { return std::max(1, static_cast<int>(st.lines.size())); }

// Where line `line` starts on the screen (x of its first character, y of its top).
int LineX(HWND hwnd, const EditState& st, int line) {
  DWORD style = WindowStyle(hwnd);
  int x = st.leftMargin - st.scrollX;
  // Centred and right-aligned lines shift by the space their own text leaves; a line wider than
  // the area stays left-aligned. scrollX applies in every mode, but only single-line
  // ES_AUTOHSCROLL code moves it.
  if (style & (ES_CENTER | ES_RIGHT)) {
    int width = TextWidth(hwnd, st, st.lines[line].start, st.lines[line].start + st.lines[line].length);
    int spare = Available(hwnd, st) - width;
    if (spare > 0) x += (style & ES_RIGHT) ? spare : spare / 2;
  }
  return x;
}

int LineY(HWND hwnd, const EditState& st, int line) {
  // A single-line edit centres its one line vertically. Multi-line rows count from firstLine, so
  // lines above it get a negative y.
  if (!st.multiline) return std::max(0, (static_cast<int>(Client(hwnd).bottom) - st.lineHeight) / 2);
  return (line - st.firstLine) * st.lineHeight;
}

POINT PositionOf(HWND hwnd, const EditState& st, int index) {
  int line = LineOf(st, index);
  const Line& l = st.lines[line];
  // An index past the line's text, such as the CR of a CR LF, is placed at the line's end.
  int end = std::min(index, l.start + l.length);
  return POINT{LineX(hwnd, st, line) + TextWidth(hwnd, st, l.start, end), LineY(hwnd, st, line)};
}

int CharAt(HWND hwnd, const EditState& st, POINT p) {
  int line = 0;
  if (st.multiline) {
    // Negative y rounds down, not toward zero. With lineHeight 13, y = -1 maps to firstLine - 1
    // before the clamp to 0.
    int y = p.y < 0 ? p.y - st.lineHeight + 1 : p.y;
    line = std::clamp(st.firstLine + y / st.lineHeight, 0, static_cast<int>(st.lines.size()) - 1);
  }
  const Line& l = st.lines[line];
  int x = LineX(hwnd, st, line);
  for (int i = l.start; i < l.start + l.length; ++i) {
    int w = CharWidth(hwnd, st, st.text[i]);
    // A point left of a character's midpoint gives the index before that character, so clicking
    // its right half places the caret after it. A point past the text gives the line's end.
    if (p.x < x + w / 2) return i;
    x += w;
  }
  return l.start + l.length;
}

void UpdateScrollBar(HWND hwnd, const EditState& st) {
  if (!st.scrollBar) return;
  // The range runs from 0 to the last line, and the page is the number of whole visible lines, so
  // the thumb's top matches MaxFirstLine.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, LineCount(st) - 1,
                static_cast<UINT>(VisibleLines(hwnd, st)), st.firstLine, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// The top line scrolls only until the last line reaches the bottom: 20 lines with 8 visible allow
// at most 12.
int MaxFirstLine(HWND hwnd, const EditState& st) { return std::max(0, LineCount(st) - VisibleLines(hwnd, st)); }

void SetFirstLine(HWND hwnd, EditState& st, int line) {
  line = std::clamp(line, 0, MaxFirstLine(hwnd, st));
  if (line == st.firstLine) return;
  st.firstLine = line;
  UpdateScrollBar(hwnd, st);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollCaretIntoView(HWND hwnd, EditState& st) {
  if (st.multiline) {
    int line = LineOf(st, st.caret);
    int visible = VisibleLines(hwnd, st);
    if (line < st.firstLine)
      SetFirstLine(hwnd, st, line);
    else if (line >= st.firstLine + visible)
      SetFirstLine(hwnd, st, line - visible + 1);
    return;
  }
  if (!(WindowStyle(hwnd) & ES_AUTOHSCROLL)) {
    st.scrollX = 0;
    return;
  }
  // If the caret is past the right edge, the view scrolls just enough to show it. If it is left of
  // the view, the view scrolls so about a third of the width shows before it; with avail 90,
  // scrollX 100 and caret 70, scrollX becomes 40. The clamp keeps the view from scrolling past the
  // text's end, and the last check keeps the caret visible after the clamp.
  int caretX = TextWidth(hwnd, st, 0, st.caret);
  int avail = Available(hwnd, st);
  int old = st.scrollX;
  if (caretX - st.scrollX > avail) st.scrollX = caretX - avail;
  if (caretX < st.scrollX) st.scrollX = std::max(0, caretX - avail / 3);
  int total = TextWidth(hwnd, st, 0, Length(st));
  st.scrollX = std::clamp(st.scrollX, 0, std::max(0, total - avail));
  if (caretX - st.scrollX > avail) st.scrollX = caretX - avail;
  if (old != st.scrollX) InvalidateRect(hwnd, nullptr, TRUE);
}

// Painted with everything else that waits: a parent still to be painted would otherwise
// paint over a control drawn ahead of it.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The text changed: the window text follows, the layout is made again and the parent
// hears EN_UPDATE before the control shows it and EN_CHANGE after.
void Changed(HWND hwnd, EditState& st, bool notify) {
  // Sent to DefWindowProcA rather than to this control, so the stored window text changes without
  // re-entering SetText.
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(st.text.c_str()));
  Layout(hwnd, st);
  st.firstLine = std::clamp(st.firstLine, 0, MaxFirstLine(hwnd, st));
  UpdateScrollBar(hwnd, st);
  ScrollCaretIntoView(hwnd, st);
  if (notify) NotifyParent(hwnd, EN_UPDATE);
  // The parent may destroy the control while handling EN_UPDATE; in that case nothing further is
  // done to it.
  if (!IsWindow(hwnd)) return;
  Redraw(hwnd);
  if (notify) NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection by `insert`; false (and nothing changed) when the text limit
// leaves no room, or a control without horizontal scrolling has no room left.
bool ReplaceSelection(HWND hwnd, EditState& st, std::string insert, bool typed) {
  DWORD style = WindowStyle(hwnd);
  // Single-line edits strip LF characters from the inserted text, but CR characters stay.
  if (!st.multiline) insert.erase(std::remove(insert.begin(), insert.end(), '\n'), insert.end());
  // room is the limit minus the text that survives the selection's removal. With limit 10, 8
  // characters and 3 selected, up to 5 may be inserted, and any excess is cut off with EN_MAXTEXT.
  int room = st.limit - (Length(st) - (SelMax(st) - SelMin(st)));
  bool truncated = false;
  if (static_cast<int>(insert.size()) > room) {
    insert.resize(static_cast<size_t>(std::max(0, room)));
    truncated = true;
  }
  // Nothing fits and no selection would be deleted, so the text is untouched and only EN_MAXTEXT
  // is sent.
  if (truncated && insert.empty() && SelMax(st) == SelMin(st)) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  std::string before = st.text;
  int oldAnchor = st.anchor, oldCaret = st.caret;
  int from = SelMin(st);
  st.text.replace(static_cast<size_t>(from), static_cast<size_t>(SelMax(st) - from), insert);
  st.anchor = st.caret = from + static_cast<int>(insert.size());
  // In a single-line edit without ES_AUTOHSCROLL, a typed change that would make the text wider
  // than the area is rolled back with a beep. Calls with typed false, such as WM_PASTE and
  // EM_REPLACESEL, skip this check.
  if (typed && !st.multiline && !(style & ES_AUTOHSCROLL) &&
      TextWidth(hwnd, st, 0, Length(st)) > Available(hwnd, st)) {
    st.text = before;
    st.anchor = oldAnchor;
    st.caret = oldCaret;
    MessageBeep(0);
    return false;
  }
  st.modified = true;
  if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
  Changed(hwnd, st, true);
  return true;
}

// Both ends are clamped to the text length, and an unchanged selection causes no repaint.
void SetSelection(HWND hwnd, EditState& st, int anchor, int caret) {
  anchor = std::clamp(anchor, 0, Length(st));
  caret = std::clamp(caret, 0, Length(st));
  if (anchor == st.anchor && caret == st.caret) return;
  st.anchor = anchor;
  st.caret = caret;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void MoveCaret(HWND hwnd, EditState& st, int to, bool extend) {
  SetSelection(hwnd, st, extend ? st.anchor : to, to);
  ScrollCaretIntoView(hwnd, st);
}

// Moves back over blanks, then over the word before them, so from the middle of a word it reaches
// that word's start.
int WordStart(const EditState& st, int i) {
  while (i > 0 && std::isspace(static_cast<unsigned char>(st.text[i - 1]))) --i;
  while (i > 0 && !std::isspace(static_cast<unsigned char>(st.text[i - 1]))) --i;
  return i;
}

int WordEnd(const EditState& st, int i) {
  int n = Length(st);
  while (i < n && !std::isspace(static_cast<unsigned char>(st.text[i]))) ++i;
  while (i < n && std::isspace(static_cast<unsigned char>(st.text[i])) && st.text[i] != '\r') ++i;
  return i;
}

// The caret on the line `delta` lines away, as near its present x as the line allows.
int VerticalTarget(HWND hwnd, const EditState& st, int delta) {
  // Hit-tests the caret's screen x at the target line's screen y, so the caret keeps its pixel
  // column. The target line is clamped to the text, not to the visible lines.
  POINT p = PositionOf(hwnd, st, st.caret);
  int line = std::clamp(LineOf(st, st.caret) + delta, 0, static_cast<int>(st.lines.size()) - 1);
  return CharAt(hwnd, st, POINT{p.x, (line - st.firstLine) * st.lineHeight});
}

void DeleteOne(HWND hwnd, EditState& st, bool backwards) {
  if (SelMin(st) == SelMax(st)) {
    int from = st.caret, to = st.caret;
    if (backwards) {
      if (from == 0) return;
      // A CR LF pair is deleted as one unit in either direction, so Backspace after a line break
      // joins the two lines.
      from -= (from >= 2 && st.text[from - 2] == '\r' && st.text[from - 1] == '\n') ? 2 : 1;
    } else {
      if (to >= Length(st)) return;
      to += (st.text[to] == '\r' && to + 1 < Length(st) && st.text[to + 1] == '\n') ? 2 : 1;
    }
    // With no selection, the one character or pair becomes the selection, so deletion gets the
    // same notifications and redraw as any replacement.
    st.anchor = from;
    st.caret = to;
  }
  ReplaceSelection(hwnd, st, std::string(), true);
}

void Copy(const EditState& st) {
  if (SelMin(st) != SelMax(st)) Clipboard() = st.text.substr(SelMin(st), SelMax(st) - SelMin(st));
}

bool KeyDown(HWND hwnd, EditState& st, UINT vk) {
  // Shift extends the selection from the fixed anchor. Ctrl turns Left/Right into word moves and
  // Home/End into moves to the ends of the whole text.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  const Line& line = st.lines[LineOf(st, st.caret)];
  switch (vk) {
    case VK_LEFT:
      MoveCaret(hwnd, st, control ? WordStart(st, st.caret) : std::max(0, st.caret - 1), shift);
      return true;
    case VK_RIGHT:
      MoveCaret(hwnd, st, control ? WordEnd(st, st.caret) : std::min(Length(st), st.caret + 1), shift);
      return true;
    case VK_HOME:
      MoveCaret(hwnd, st, control || !st.multiline ? 0 : line.start, shift);
      return true;
    case VK_END:
      MoveCaret(hwnd, st, control || !st.multiline ? Length(st) : line.start + line.length, shift);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (!st.multiline) return false;
      MoveCaret(hwnd, st, VerticalTarget(hwnd, st, vk == VK_UP ? -1 : 1), shift);
      return true;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!st.multiline) return false;
      int page = VisibleLines(hwnd, st);
      // The view scrolls by a page first, then the caret moves the same number of lines, so it
      // keeps its screen row where the text allows.
      SetFirstLine(hwnd, st, st.firstLine + (vk == VK_PRIOR ? -page : page));
      MoveCaret(hwnd, st, VerticalTarget(hwnd, st, vk == VK_PRIOR ? -page : page), shift);
      return true;
    }
    case VK_DELETE:
      if (ReadOnly(hwnd)) return true;
      // Shift+Delete copies the selection before deleting it, so it acts as cut.
      if (shift) Copy(st);
      DeleteOne(hwnd, st, false);
      return true;
    default:
      return false;
  }
}

void Char(HWND hwnd, EditState& st, char ch) {
  DWORD style = WindowStyle(hwnd);
  switch (ch) {
    // Ctrl+C, X, V and A are handled before the printable check below, which discards every other
    // code under 0x20.
    case 0x03: Copy(st); return;                    // Ctrl+C
    case 0x18:                                      // Ctrl+X
      if (ReadOnly(hwnd)) return;
      Copy(st);
      ReplaceSelection(hwnd, st, std::string(), true);
      return;
    case 0x16:                                      // Ctrl+V
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, st, Clipboard(), true);
      return;
    case 0x01: SetSelection(hwnd, st, 0, Length(st)); return;  // Ctrl+A
    case '\b':
      if (!ReadOnly(hwnd)) DeleteOne(hwnd, st, true);
      return;
    case '\r':
    case '\n':
      // Enter inserts CR LF only in a multi-line edit; a single-line edit ignores it.
      if (st.multiline && !ReadOnly(hwnd)) ReplaceSelection(hwnd, st, "\r\n", true);
      return;
    case '\t':
      if (st.multiline && !ReadOnly(hwnd)) ReplaceSelection(hwnd, st, "\t", true);
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(ch) < 0x20 || ReadOnly(hwnd)) return;
  if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
    MessageBeep(0);
    return;
  }
  // Upper case is applied before lower case, so with both styles set the character ends in lower
  // case.
  if (style & ES_UPPERCASE) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (style & ES_LOWERCASE) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  ReplaceSelection(hwnd, st, std::string(1, ch), true);
}

// ---- Painting -----------------------------------------------------------------------

void Paint(HWND hwnd, HDC dc, EditState& st) {
  SavedDC saved(dc);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Read-only and disabled edits ask for static colours, as documented for 32-bit Windows.
  UINT colorMessage = (ReadOnly(hwnd) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColor(hwnd, dc, colorMessage);
  RECT rc = Client(hwnd);
  FillRect(dc, &rc, brush);
  SelectObject(dc, FontOrSystem(st.font));
  SetBkMode(dc, TRANSPARENT);
  COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  bool showSelection = (st.focus || (WindowStyle(hwnd) & ES_NOHIDESEL)) && SelMin(st) != SelMax(st);
  // Painting runs from firstLine through one partly visible line past the last whole one; a
  // single-line edit paints its one line.
  int first = st.multiline ? st.firstLine : 0;
  int last = st.multiline ? std::min<int>(static_cast<int>(st.lines.size()), first + VisibleLines(hwnd, st) + 1) : 1;
  for (int li = first; li < last; ++li) {
    const Line& l = st.lines[li];
    int x = LineX(hwnd, st, li), y = LineY(hwnd, st, li);
    for (int i = l.start; i < l.start + l.length; ++i) {
      // Each character is drawn on its own at its cached width, so drawing matches measuring. Tabs
      // advance x but draw nothing, and characters fully outside the client width are skipped.
      char c = Shown(hwnd, st.text[i]);
      int w = CharWidth(hwnd, st, st.text[i]);
      bool selected = showSelection && i >= SelMin(st) && i < SelMax(st);
      // Selected characters get the highlight background one cell at a time, along with the
      // highlight text colour.
      if (selected) {
        RECT cell{x, y, x + w, y + st.lineHeight};
        FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, textColor);
      }
      if (c != '\t' && x + w > 0 && x < rc.right) TextOutA(dc, x, y, &c, 1);
      x += w;
    }
  }
  if (st.focus) {
    POINT p = PositionOf(hwnd, st, st.caret);
    RECT caret{p.x, p.y, p.x + 1, p.y + st.lineHeight};
    // The caret is a one-pixel bar painted while the control has focus and the bar lies inside the
    // client width.
    if (caret.left >= 0 && caret.left < rc.right) FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

// Caret, selection, scrolling and the modified flag are reset before Changed runs, so the new text
// shows from its start.
void SetText(HWND hwnd, EditState& st, LPCSTR text) {
  st.text = text ? text : "";
  st.anchor = st.caret = 0;
  st.scrollX = 0;
  st.firstLine = 0;
  st.modified = false;
  // Windows tells the parent of a single-line edit, not of a multi-line one.
  Changed(hwnd, st, !st.multiline);
}

// A line of -1 means the caret's line; a line out of range gives -1.
LRESULT LineIndex(const EditState& st, int line) {
  if (line == -1) line = LineOf(st, st.caret);
  if (line < 0 || line >= static_cast<int>(st.lines.size())) return -1;
  return st.lines[line].start;
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  EditState* stp = States().Find(hwnd);
  // The initial text and the multi-line and scroll-bar choices are copied from the create data.
  // Font measurement and layout wait for WM_CREATE.
  if (msg == WM_NCCREATE) {
    stp = States().Create(hwnd);
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    stp->multiline = (cs->style & ES_MULTILINE) != 0;
    stp->scrollBar = stp->multiline && (cs->style & WS_VSCROLL);
    stp->text = cs->lpszName ? cs->lpszName : "";
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  // Messages before WM_NCCREATE or after WM_NCDESTROY go straight to the default procedure.
  if (!stp) return DefWindowProcA(hwnd, msg, wp, lp);
  EditState& st = *stp;

  switch (msg) {
    case WM_CREATE:
      MeasureFont(st);
      Layout(hwnd, st);
      UpdateScrollBar(hwnd, st);
      return 0;
    case WM_NCDESTROY:
      ForgetScrollBars(hwnd);
      States().Erase(hwnd);
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT:
      return PaintWith(hwnd, [&](HDC dc) { Paint(hwnd, dc, st); });
    case WM_ERASEBKGND:
      // Erasing is skipped because Paint fills the whole client area with the control's colour
      // brush.
      return 1;
    case WM_SIZE:
      Layout(hwnd, st);
      st.firstLine = std::clamp(st.firstLine, 0, MaxFirstLine(hwnd, st));
      UpdateScrollBar(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      st.font = reinterpret_cast<HFONT>(wp);
      MeasureFont(st);
      Layout(hwnd, st);
      UpdateScrollBar(hwnd, st);
      // The new font is measured and laid out at once, but repainting happens only when the low
      // word of lp asks for it.
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st.font);
    case WM_SETTEXT:
      SetText(hwnd, st, reinterpret_cast<LPCSTR>(lp));
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const MSG* m = reinterpret_cast<const MSG*>(lp);
      // With ES_WANTRETURN, Enter is claimed so the dialog manager delivers it to the edit. Inside
      // a combo box, the combo's want-all-keys bit is added.
      if (st.multiline && (WindowStyle(hwnd) & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
          m->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      if (HWND combo = ComboOf(hwnd)) code |= SendMessageA(combo, WM_GETDLGCODE, wp, lp) & DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      st.focus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st.focus = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus can run code that destroys the window, so the state is looked up again before it
      // is used.
      if (!(stp = States().Find(hwnd))) return 0;
      int at = CharAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      MoveCaret(hwnd, st, at, (wp & MK_SHIFT) != 0);
      st.tracking = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st.tracking) MoveCaret(hwnd, st, CharAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}), true);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndMouseTracking(hwnd, &st.tracking);
      return 0;
    case WM_LBUTTONDBLCLK: {
      int at = CharAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      // Selects from the start of the word under the point to the end of the blanks after it.
      // Using at + 1 keeps a click on a word's first letter inside that word.
      SetSelection(hwnd, st, WordStart(st, std::min(at + 1, Length(st))), WordEnd(st, at));
      return 0;
    }
    case WM_KEYDOWN:
      if (HWND combo = ComboOf(hwnd)) {
        // Inside a combo box, arrows, F4 and the page keys go to the combo. Enter and Esc go there
        // too, but only while its list is dropped down.
        if (wp == VK_UP || wp == VK_DOWN || wp == VK_F4 || wp == VK_PRIOR || wp == VK_NEXT ||
            ((wp == VK_RETURN || wp == VK_ESCAPE) && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)))
          return SendMessageA(combo, msg, wp, lp);
      }
      if (KeyDown(hwnd, st, static_cast<UINT>(wp))) return 0;
      break;
    case WM_CHAR:
      Char(hwnd, st, static_cast<char>(wp));
      return 0;
    case WM_VSCROLL: {
      if (!st.multiline) return 0;
      NotifyParent(hwnd, EN_VSCROLL);
      SCROLLINFO si{sizeof si, SIF_ALL, 0, LineCount(st) - 1, static_cast<UINT>(VisibleLines(hwnd, st)), 0, 0};
      // Scroll-bar codes become a new first line through ScrollPositionFor, with a step of one
      // line.
      SetFirstLine(hwnd, st, ScrollPositionFor(LOWORD(wp), st.firstLine, HIWORD(wp), si, 1));
      return 0;
    }
    case WM_CUT:
      if (!ReadOnly(hwnd)) {
        Copy(st);
        ReplaceSelection(hwnd, st, std::string(), false);
      }
      return 0;
    case WM_COPY:
      Copy(st);
      return 0;
    case WM_PASTE:
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, st, Clipboard(), false);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd)) ReplaceSelection(hwnd, st, std::string(), false);
      return 0;

    case EM_GETSEL: {
      DWORD from = static_cast<DWORD>(SelMin(st)), to = static_cast<DWORD>(SelMax(st));
      if (wp) *reinterpret_cast<DWORD*>(wp) = from;
      if (lp) *reinterpret_cast<DWORD*>(lp) = to;
      // Past 0xFFFF the packed result cannot hold the positions, so -1 is returned and only the
      // pointer arguments carry them.
      return (from > 0xFFFF || to > 0xFFFF) ? -1 : MAKELONG(from, to);
    }
    case EM_SETSEL: {
      int from = static_cast<int>(wp), to = static_cast<int>(lp);
      // A start of -1 removes the selection and leaves the caret in place. A negative or too-large
      // end means the text's end, and reversed ends are swapped, so the caret lands on the higher
      // index.
      if (from == -1) {
        SetSelection(hwnd, st, st.caret, st.caret);
        return 0;
      }
      if (to < 0 || to > Length(st)) to = Length(st);
      from = std::clamp(from, 0, Length(st));
      if (from > to) std::swap(from, to);
      SetSelection(hwnd, st, from, to);
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(hwnd, st, lp ? reinterpret_cast<LPCSTR>(lp) : "", false);
      return 0;
    case EM_LIMITTEXT:
      // Zero means the largest limit, and larger values are capped at 0x7FFFFFFE. Existing text
      // longer than the new limit is kept.
      st.limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return st.limit;
    case EM_GETMODIFY:
      return st.modified;
    case EM_SETMODIFY:
      st.modified = wp != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD style = WindowStyle(hwnd);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wp ? style | ES_READONLY : style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETLINECOUNT:
      return LineCount(st);
    case EM_LINEINDEX:
      return LineIndex(st, static_cast<int>(wp));
    case EM_LINEFROMCHAR: {
      int i = static_cast<int>(wp);
      return LineOf(st, i < 0 ? st.caret : std::min(i, Length(st)));
    }
    case EM_LINELENGTH: {
      int i = static_cast<int>(wp);
      if (i < 0) return 0;
      return st.lines[LineOf(st, std::min(i, Length(st)))].length;
    }
    case EM_GETLINE: {
      int line = st.multiline ? static_cast<int>(wp) : 0;
      if (line < 0 || line >= static_cast<int>(st.lines.size()) || !lp) return 0;
      // On entry, the buffer's first WORD holds its size. The line is copied over it with no
      // terminating null, and the number of bytes copied is returned.
      int room = *reinterpret_cast<WORD*>(lp);
      int n = std::min(room, st.lines[line].length);
      std::memcpy(reinterpret_cast<char*>(lp), st.text.data() + st.lines[line].start, static_cast<size_t>(n));
      return n;
    }
    case EM_GETFIRSTVISIBLELINE:
      // For a single-line edit, returns the index of the character at the left margin.
      return st.multiline ? st.firstLine : CharAt(hwnd, st, POINT{st.leftMargin, 0});
    case EM_LINESCROLL:
      if (!st.multiline) return FALSE;
      SetFirstLine(hwnd, st, st.firstLine + static_cast<int>(lp));
      return TRUE;
    case EM_SCROLL: {
      if (!st.multiline) return FALSE;
      int before = st.firstLine;
      SCROLLINFO si{sizeof si, SIF_ALL, 0, LineCount(st) - 1, static_cast<UINT>(VisibleLines(hwnd, st)), 0, 0};
      SetFirstLine(hwnd, st, ScrollPositionFor(static_cast<int>(wp), st.firstLine, 0, si, 1));
      // The low word holds the number of lines actually scrolled, and the high word is TRUE.
      return MAKELONG(static_cast<WORD>(st.firstLine - before), TRUE);
    }
    case EM_SCROLLCARET:
      ScrollCaretIntoView(hwnd, st);
      return TRUE;
    case EM_GETRECT:
      if (lp) {
        RECT rc = Client(hwnd);
        rc.left += st.leftMargin;
        rc.right -= st.rightMargin;
        *reinterpret_cast<RECT*>(lp) = rc;
      }
      return 0;
    case EM_SETMARGINS:
      // EC_USEFONTINFO falls back to the fixed 2-pixel margin. Layout runs again because the
      // usable width has changed.
      if (wp & EC_LEFTMARGIN) st.leftMargin = LOWORD(lp) == EC_USEFONTINFO ? kMargin : LOWORD(lp);
      if (wp & EC_RIGHTMARGIN) st.rightMargin = HIWORD(lp) == EC_USEFONTINFO ? kMargin : HIWORD(lp);
      Layout(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(st.leftMargin, st.rightMargin);
    case EM_POSFROMCHAR: {
      int i = static_cast<int>(wp);
      if (i < 0 || i > Length(st)) return -1;
      POINT p = PositionOf(hwnd, st, i);
      return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
      int i = CharAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return MAKELONG(i, LineOf(st, i));
    }
    // No undo history is kept, so undo requests report FALSE.
    case EM_CANUNDO:
    case EM_UNDO:
      return FALSE;
    case EM_EMPTYUNDOBUFFER:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace platform
