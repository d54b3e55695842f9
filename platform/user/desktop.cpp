/*
 * Implements the automation Desktop on top of the window system: the foreground window is the
 * active window when it is visible, and each action finds one of its visible controls by id, then
 * posts the messages that a user's click, typing or choice would cause. Because the messages are
 * posted, an action returns before the control has handled them. ShownText and ControlKind decide
 * what the text dump and the text search see of each control. TheDesktop creates the single
 * instance on first use.
 */
#include "platform/user/desktop.h"

#include <cctype>
#include <ostream>
#include <vector>

#include "platform/user/control_support.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// The character goes through unsigned char because std::tolower of a negative char is undefined.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A stored id that fits in 16 bits is read as a signed short, so a stored 0xFFFF shows as -1,
// while 0x10000 stays 65536.
int ShownId(LONG_PTR id) {
  auto v = static_cast<DWORD>(id);
  return v <= 0xFFFF ? static_cast<short>(v) : static_cast<int>(v);
}

// Accepts either reading of the stored id, so a control stored as 0xFFFF is found by asking for -1
// (the shown id) or for 65535 (the raw low 32 bits).
bool SameId(LONG_PTR stored, int wanted) {
  return ShownId(stored) == wanted || static_cast<DWORD>(stored) == static_cast<DWORD>(wanted);
}

// Escapes line breaks, tabs and quotes, so each entry stays on one line of the dump and inside its
// quotes.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      default: out += c; break;
    }
  }
  return out;
}

// What a control shows: its text, or a list box's selected item.
std::string ShownText(Window* w) {
  HWND h = w->handle;
  // An owner-drawn list box without LBS_HASSTRINGS keeps no item text, so it shows nothing.
  // Otherwise the text is fetched by length and then by content, and no selection (a negative
  // LB_GETCURSEL) gives an empty string.
  if (ControlKind(h) == "listbox") {
    if ((w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(w->style & LBS_HASSTRINGS)) return {};
    LRESULT index = SendMessageA(h, LB_GETCURSEL, 0, 0);
    if (index < 0) return {};
    LRESULT n = SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    // The buffer is one longer than the length and zero-filled, so the text is terminated even
    // when fewer characters are written.
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
  }
  return WindowText(h);
}

// Depth-first, with each parent before its children; a hidden window is skipped together with
// everything inside it.
void VisibleDescendants(Window* w, std::vector<HWND>* out) {
  for (Window* c : w->children) {
    if (!c->Visible()) continue;
    out->push_back(c->handle);
    VisibleDescendants(c, out);
  }
}

// Tells the dialog a control belongs to that the control takes the focus, as a click or
// typing into it would (WM_NEXTDLGCTL with a window handle).
void FocusThroughDialog(Window* control) {
  Window* parent = control->parent;
  if (parent && IsDialogClass(parent))
    PostMessageA(parent->handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->handle), TRUE);
}

class WindowSystemDesktop : public Desktop {
 public:
  std::string ForegroundCaption() override {
    Window* f = Foreground();
    return f ? f->text : std::string();
  }

  // Matches a substring of any visible control's shown text; the window's own caption is not
  // searched.
  bool ForegroundShowsText(const std::string& text) override {
    Window* f = Foreground();
    if (!f) return false;
    std::vector<HWND> controls;
    VisibleDescendants(f, &controls);
    for (HWND h : controls) {
      Window* c = WindowSystem::Get().Find(h);
      if (c && ShownText(c).find(text) != std::string::npos) return true;
    }
    return false;
  }

  bool Click(int id, std::string* error) override {
    Window* c = Control(id, error);
    if (!c) return false;
    if (!ReallyEnabled(c)) return Fail(error, "control " + std::to_string(id) + " is disabled");
    if (!ClickWindow(c->handle)) return Fail(error, "control " + std::to_string(id) + " cannot be clicked");
    return true;
  }

  bool Type(int id, const std::string& text, std::string* error) override {
    Window* c = Control(id, error);
    if (!c) return false;
    std::string kind = ControlKind(c->handle);
    // Typing into a combo box goes to its edit child (the last one found when there are several);
    // a combo box without an edit child fails.
    if (kind == "combobox") {
      Window* edit = nullptr;
      for (Window* child : c->children)
        if (ControlKind(child->handle) == "edit") edit = child;
      if (!edit) return Fail(error, "combo box " + std::to_string(id) + " has no edit field to type into");
      c = edit;
    } else if (kind != "edit") {
      return Fail(error, "control " + std::to_string(id) + " is a " + kind + ", not an edit control");
    }
    if (!ReallyEnabled(c)) return Fail(error, "control " + std::to_string(id) + " is disabled");
    HWND h = c->handle;
    FocusThroughDialog(c);
    // Typing over the whole text: select it, then each character replaces the selection.
    PostMessageA(h, EM_SETSEL, 0, -1);
    // With empty text, a single backspace deletes the whole selected text. The 1 in lParam is the
    // repeat count of each character.
    if (text.empty()) PostMessageA(h, WM_CHAR, '\b', 1);
    for (char ch : text) PostMessageA(h, WM_CHAR, static_cast<unsigned char>(ch), 1);
    return true;
  }

  bool Select(int id, const std::string& text, std::string* error) override {
    Window* c = Control(id, error);
    if (!c) return false;
    std::string kind = ControlKind(c->handle);
    if (kind != "listbox" && kind != "combobox")
      return Fail(error, "control " + std::to_string(id) + " is a " + kind + ", not a list");
    if (!ReallyEnabled(c)) return Fail(error, "control " + std::to_string(id) + " is disabled");
    HWND h = c->handle;
    bool list = kind == "listbox";
    // Searching from -1 covers the whole list, and an exact match is needed.
    LRESULT index = SendMessageA(h, list ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) return Fail(error, "no item \"" + text + "\" in the " + kind + " " + std::to_string(id));
    FocusThroughDialog(c);
    // Setting the selection by message does not notify the parent, so the notice that a user's
    // choice would send is posted separately below.
    PostMessageA(h, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // A list box tells its parent only when it was made to (LBS_NOTIFY); a combo box always.
    if ((!list || (c->style & LBS_NOTIFY)) && c->parent)
      PostMessageA(c->parent->handle, WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(c->id), list ? LBN_SELCHANGE : CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
    return true;
  }

  bool Key(UINT virtualKey, std::string* error) override {
    if (!SendKey(virtualKey)) return Fail(error, "no window takes keyboard input");
    return true;
  }

  // For each visible top-level window, writes a line with the escaped caption, the screen position
  // and the size, then one indented line per visible descendant with its shown id, kind, escaped
  // shown text and any flags.
  void Dump(std::ostream& out) override {
    WindowSystem& ws = WindowSystem::Get();
    for (HWND top : ws.TopLevelHandles()) {
      Window* t = ws.Find(top);
      if (!t || !t->Visible()) continue;
      RECT r = WindowRectOnScreen(t);
      out << "window \"" << Escape(t->text) << "\" " << r.left << "," << r.top << " " << (r.right - r.left)
          << "\xC3\x97" << (r.bottom - r.top) << "\n";
      std::vector<HWND> controls;
      VisibleDescendants(t, &controls);
      for (HWND h : controls) {
        Window* c = ws.Find(h);
        if (!c) continue;
        std::string kind = ControlKind(h);
        out << "  control " << ShownId(c->id) << " " << kind << " \"" << Escape(ShownText(c)) << "\"";
        if ((kind == "checkbox" || kind == "radio") && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
          out << " [checked]";
        // Uses the control's own Enabled(), not ReallyEnabled() as Click and Type do, so a control
        // inside a disabled parent is not marked.
        if (!c->Enabled()) out << " [disabled]";
        out << "\n";
      }
    }
  }

  bool ModalWaiting() override { return InModalLoop(); }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  // Without a visible active window every action fails, and the dump and text search find nothing
  // in the foreground.
  static Window* Foreground() {
    Window* w = WindowSystem::Get().Find(WindowSystem::Get().active);
    return w && w->Visible() ? w : nullptr;
  }

  // The visible control with this id in the foreground window, at any depth (the button
  // bar of a page is a dialog inside the page).
  static Window* Control(int id, std::string* error) {
    Window* f = Foreground();
    if (!f) {
      Fail(error, "there is no foreground window");
      return nullptr;
    }
    std::vector<HWND> controls;
    VisibleDescendants(f, &controls);
    Window* found = nullptr;
    for (HWND h : controls) {
      Window* c = WindowSystem::Get().Find(h);
      // When several visible controls share the id, the first enabled one wins over disabled ones;
      // if none is enabled, the first one found in depth-first order is used.
      if (c && SameId(c->id, id) && (!found || (!found->Enabled() && c->Enabled()))) found = c;
    }
    if (!found) Fail(error, "no control " + std::to_string(id) + " in the window \"" + f->text + "\"");
    return found;
  }
};

}  // namespace

Desktop& TheDesktop() {
  // Allocated once and never deleted, so no destructor runs at exit.
  static WindowSystemDesktop* desktop = new WindowSystemDesktop();
  return *desktop;
}

std::string ControlKind(HWND hwnd) {
  Window* w = WindowSystem::Get().Find(hwnd);
  if (!w) return {};
  std::string name = Lower(w->wndClass->name);
  // Checked before the class name, so a dialog of any class is reported as "dialog".
  if (IsDialogClass(w)) return "dialog";
  if (name == "button") {
    // The low four bits of a button's style are its type; every other type, such as a push button,
    // counts as "button".
    switch (w->style & 0x0F) {
      case 0x02: case 0x03: case 0x05: case 0x06: return "checkbox";  // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE
      case 0x04: case 0x09: return "radio";                           // BS_RADIOBUTTON, BS_AUTORADIOBUTTON
      case 0x07: return "groupbox";                                    // BS_GROUPBOX
      default: return "button";
    }
  }
  // The list part of a combo box is reported as a list box.
  if (name == "combolbox") return "listbox";
  return name;
}

}  // namespace platform
