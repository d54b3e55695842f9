// The old-style common file dialog: a modal dialog from the caller's template (or the
// standard one built here) whose dialog procedure fills and drives the standard controls,
// with the caller's hook seeing every message first.
#include "platform/user/commdlg.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialog.h"

namespace platform {
namespace {

// Extended error for the most recent dialog call. RunFileDialog clears it on entry and sets it on
// each failure path, Accept sets it when the caller's buffer is too short, and
// CommDlgExtendedError returns it.
DWORD g_extendedError = 0;

constexpr int kIndentPixels = 8;     // one folder level in an owner-drawn list
// Width kept for the folder glyph before an item's text. DrawFolder paints from x to x + 15.
constexpr int kGlyphWidth = 16;
// The static control that shows the current folder path; ShowCurrentFolder writes it.
constexpr int kCurrentFolderId = stc1;

// One row of the folder list lst2. Each row's list item data is its index here, so drawing and
// double-clicks map rows back to these entries.
struct FolderItem {
  std::string path;   // full DOS path of the folder
  std::string name;   // what the list shows
  // Depth: 0 for the root, one more for each path level, and sub-folders sit one below the current
  // folder.
  int level = 0;
  bool open = false;  // a level of the current path (else a sub-folder)
};

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// `folder` must not be empty. Join("C:\\", "a") gives "C:\\a", and Join("C:\\DOS", "a") gives
// "C:\\DOS\\a".
std::string Join(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// A path that does not exist counts as not a folder.
bool IsDirectory(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The full form of a folder path: "C:\" for a root, otherwise without a trailing backslash,
// each existing folder written as the disk has it.
std::string FullFolder(const std::string& path) {
  // Returns "" when the full path cannot be formed or does not fit in MAX_PATH.
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return "";
  std::string s = full;
  // "C:\\DOS\\" becomes "C:\\DOS", while "C:\\" keeps its backslash.
  if (s.size() > 3 && s.back() == '\\') s.pop_back();
  // Walks each component after the three-character root, looking it up on disk. The walk stops at
  // the first component that is not found, and the rest stays as typed.
  for (size_t start = 3; start < s.size();) {
    size_t end = s.find('\\', start);
    if (end == std::string::npos) end = s.size();
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(s.substr(0, end).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) break;
    FindClose(search);
    // A found name replaces the typed one only when both have the same length. So "dos" becomes
    // "DOS" if the disk spells it that way, and a name of another length is left alone.
    if (std::strlen(data.cFileName) == end - start) s.replace(start, end - start, data.cFileName);
    start = end + 1;
  }
  return s;
}

// The names in a folder that match `pattern` and are (or are not) folders, sorted as the
// list boxes of Windows sort them.
std::vector<std::string> Names(const std::string& folder, const std::string& pattern, bool folders) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(Join(folder, pattern).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Skips the "." and ".." entries and any entry of the wrong kind, so one search serves both
    // the folder list and the file list.
    if (name == "." || name == ".." || isFolder != folders) continue;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    names.push_back(name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompare(a, b, true) < 0; });
  // std::unique drops only adjacent names that are exactly equal after the sort.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The filters of lpstrFilter as (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> Filters(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> filters;
  // Reads description/pattern string pairs. The walk stops at an empty description (the closing
  // double NUL) or after a pair whose trimmed pattern is empty; that pair is still kept.
  // "Text\0*.txt\0\0" yields one pair.
  for (const char* p = filter; p && *p;) {
    std::string description = p;
    p += description.size() + 1;
    std::string pattern = p;
    p += pattern.size() + 1;
    // Blanks around the pattern ("AllFiles (*.*) | *.* ||" as a framework filter) are
    // not part of it.
    size_t b = pattern.find_first_not_of(' '), e = pattern.find_last_not_of(' ');
    pattern = b == std::string::npos ? "" : pattern.substr(b, e - b + 1);
    filters.emplace_back(description, pattern);
    // Without this stop, a description followed only by the final NUL would make the next loop
    // pass read past the filter block.
    if (pattern.empty()) break;
  }
  return filters;
}

// Per-call state of one file dialog. RunFileDialog keeps it on the stack for the modal loop, and
// FileDialogProc reaches it through Dialogs(). Init must run first because every other member uses
// hwnd_.
class FileDialog {
 public:
  // The hook and the owner compare the three registered messages by value. Registering the same
  // string yields the same number within a session.
  FileDialog(OPENFILENAMEA* ofn, bool save) : ofn_(ofn), save_(save) {
    selChange_ = RegisterWindowMessageA(LBSELCHSTRINGA);
    fileOk_ = RegisterWindowMessageA(FILEOKSTRINGA);
    help_ = RegisterWindowMessageA(HELPMSGSTRINGA);
  }

  // The hook counts only when OFN_ENABLEHOOK is set; otherwise lpfnHook is ignored.
  LPOFNHOOKPROC Hook() const { return (ofn_->Flags & OFN_ENABLEHOOK) ? ofn_->lpfnHook : nullptr; }
  OPENFILENAMEA* Ofn() const { return ofn_; }
  bool Accepted() const { return accepted_; }

  void Init(HWND hwnd) {
    hwnd_ = hwnd;
    // The default title is used only with the built-in template; a caller's template keeps its own
    // caption.
    if (ofn_->lpstrTitle) SetWindowTextA(hwnd_, ofn_->lpstrTitle);
    else if (!(ofn_->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))) SetWindowTextA(hwnd_, save_ ? "Save As" : "Open");
    if (ofn_->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(hwnd_, chx1), SW_HIDE);
    // The check box starts from OFN_READONLY, and Accept writes its state back into Flags.
    CheckDlgButton(hwnd_, chx1, (ofn_->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    if (!(ofn_->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(hwnd_, pshHelp), SW_HIDE);

    // The file types, and the pattern of the chosen one.
    filters_ = Filters(ofn_->lpstrFilter);
    for (const auto& f : filters_) SendDlgItemMessageA(hwnd_, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    // nFilterIndex is 1-based, and 0 means the first filter. With two filters, an index of 3 gives
    // 2, which is out of range, so the first filter is used.
    int index = ofn_->nFilterIndex ? int(ofn_->nFilterIndex) - 1 : 0;
    if (index >= int(filters_.size())) index = 0;
    if (!filters_.empty()) {
      SendDlgItemMessageA(hwnd_, cmb1, CB_SETCURSEL, WPARAM(index), 0);
      pattern_ = filters_[size_t(index)].second;
    }
    // With no filters, or a filter whose pattern is empty, every file is listed.
    if (pattern_.empty()) pattern_ = "*.*";

    // The starting folder: the initial directory, else the folder of the initial file
    // name, else the current directory.
    std::string file = ofn_->lpstrFile ? ofn_->lpstrFile : "";
    std::string start;
    // The initial directory is used only if it exists as a folder.
    if (ofn_->lpstrInitialDir && *ofn_->lpstrInitialDir && IsDirectory(ofn_->lpstrInitialDir)) start = ofn_->lpstrInitialDir;
    // Splits at the last backslash or colon: "A:\\docs\\x.txt" gives the folder "A:\\docs\\" and
    // the name "x.txt".
    size_t slash = file.find_last_of("\\:");
    if (start.empty() && slash != std::string::npos) {
      std::string folder = file.substr(0, slash + 1);
      if (IsDirectory(folder)) start = folder;
    }
    // Only the bare name stays in the edit box, even when its folder was not used as the start.
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (start.empty()) start = CurrentDosDirectoryText();
    // The drives go in before SetFolder, because SetFolder selects the current folder's drive in
    // cmb2.
    FillDrives();
    SetFolder(FullFolder(start));
    // An empty name leaves the active pattern in the edit box.
    SetDlgItemTextA(hwnd_, edt1, file.empty() ? pattern_.c_str() : file.c_str());
  }

  // The dialog's own handling of a message the hook left; true when handled.
  bool Handle(UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result) {
    switch (msg) {
      case WM_COMMAND:
        Command(LOWORD(wp), HIWORD(wp));
        return true;
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (dis->CtlID != lst2 && dis->CtlID != cmb2) return false;
        DrawItem(*dis);
        *result = TRUE;
        return true;
      }
      default:
        return false;
    }
  }

 private:
  static std::string CurrentDosDirectoryText() {
    char dir[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    // Falls back to "C:\\" when the current directory cannot be read or does not fit.
    return n && n < sizeof dir ? dir : "C:\\";
  }

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  bool OwnerDrawn(int id) const {
    HWND h = Item(id);
    // A caller's template may give lst2 a plain style. SetFolder then indents with spaces instead
    // of drawn glyphs.
    return h && (GetWindowLongA(h, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  }

  // The hook hears of a selection change with control 1088 showing the current folder,
  // whatever was written into it meanwhile.
  void Notify(int id, LRESULT index) {
    ShowCurrentFolder();
    // The index is cut to 16 bits, so a missing selection (-1) reaches the hook as 0xFFFF.
    if (LPOFNHOOKPROC hook = Hook()) hook(hwnd_, selChange_, WPARAM(id), MAKELPARAM(WORD(index), CD_LBSELCHANGE));
  }

  void FillDrives() {
    HWND combo = Item(cmb2);
    if (!combo) return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // One entry for each set bit of GetLogicalDrives, from A to Z.
    DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
      if (!(drives & (1u << i))) continue;
      const Drive* drive = Machine::Current().FindDrive(char('A' + i));
      // The shown text is the lower-case letter, a colon and the label in lower case, for example
      // "c: system". The item data holds the upper-case letter, so sorting the text never loses
      // which drive a row is.
      std::string text = std::string(1, char('a' + i)) + ":";
      if (drive && !drive->label.empty()) {
        text += ' ';
        for (unsigned char c : drive->label) text += char(AnsiLower(c));
      }
      LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), LPARAM('A' + i));
    }
  }

  // Selects the row whose item data equals the upper-cased letter. If no row matches, the current
  // selection is kept.
  void SelectDrive(char letter) {
    HWND combo = Item(cmb2);
    LRESULT count = combo ? SendMessageA(combo, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      if (SendMessageA(combo, CB_GETITEMDATA, WPARAM(i), 0) == LPARAM(AnsiUpper(letter))) {
        SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
        return;
      }
    }
  }

  // Makes `folder` current: the folder list, the file list, the drive and control 1088.
  void SetFolder(const std::string& folder) {
    // items_ is rebuilt as the root, then each level of the path, then the sub-folders of the last
    // level.
    folder_ = folder;
    items_.clear();
    // Assumes a three-character root such as "C:\\", as FullFolder gives. For "C:\\DOS\\BIN" the
    // rows are "C:\\" (level 0), "DOS" (1), "BIN" (2), then BIN's sub-folders at level 3, and
    // current is 2.
    std::string root = folder_.substr(0, 3);
    items_.push_back({root, root, 0, true});
    size_t at = 3;
    while (at < folder_.size()) {
      size_t end = folder_.find('\\', at);
      if (end == std::string::npos) end = folder_.size();
      // The level equals the number of rows already pushed.
      items_.push_back({folder_.substr(0, end), folder_.substr(at, end - at), int(items_.size()), true});
      at = end + 1;
    }
    int current = int(items_.size()) - 1;
    for (const std::string& name : Names(folder_, "*.*", true))
      items_.push_back({Join(folder_, name), name, current + 1, false});

    if (HWND list = Item(lst2)) {
      bool drawn = OwnerDrawn(lst2);
      // Redraw is off while the list is emptied and refilled, then turned back on, and the list is
      // repainted once.
      SendMessageA(list, WM_SETREDRAW, FALSE, 0);
      SendMessageA(list, LB_RESETCONTENT, 0, 0);
      for (size_t i = 0; i < items_.size(); ++i) {
        std::string text = drawn ? items_[i].name : std::string(size_t(2 * items_[i].level), ' ') + items_[i].name;
        // Inserting at -1 appends, so list position matches items_ order. The item data stores the
        // index anyway for OpenFolderItem and DrawItem.
        LRESULT pos = SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
        if (pos >= 0) SendMessageA(list, LB_SETITEMDATA, WPARAM(pos), LPARAM(i));
      }
      // Selects the row of the current folder, the last path level.
      SendMessageA(list, LB_SETCURSEL, WPARAM(current), 0);
      SendMessageA(list, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(list, nullptr, TRUE);
    }
    // The files, drive selection and path label follow the new folder_, in that order.
    FillFiles();
    SelectDrive(folder_[0]);
    ShowCurrentFolder();
  }

  void FillFiles() {
    HWND list = Item(lst1);
    if (!list) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    size_t start = 0;
    // pattern_ may hold several patterns separated by ';'. Each part is searched on its own and
    // empty parts are skipped. "*.txt;*.doc" runs two searches.
    while (start <= pattern_.size()) {
      size_t end = pattern_.find(';', start);
      if (end == std::string::npos) end = pattern_.size();
      std::string one = pattern_.substr(start, end - start);
      if (!one.empty())
        for (const std::string& name : Names(folder_, one, false)) names.push_back(name);
      start = end + 1;
    }
    for (const std::string& name : names)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }

  // The folder's path in control 1088; when too wide for it, the middle folders become
  // "...".
  void ShowCurrentFolder() {
    HWND control = Item(kCurrentFolderId);
    if (!control) return;
    RECT rc;
    GetClientRect(control, &rc);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    // Measures in the control's own font, which was selected into the DC above.
    auto width = [&](const std::string& s) {
      SIZE size{0, 0};
      GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &size);
      return size.cx;
    };
    std::string shown = folder_;
    std::string root = folder_.substr(0, 3);
    std::string rest = folder_.size() > 3 ? folder_.substr(3) : "";
    // Drops leading folders one at a time until the text fits or only the last name remains.
    // "C:\\A\\B\\C" becomes "C:\\...\\B\\C", then "C:\\...\\C".
    while (width(shown) > rc.right && rest.find('\\') != std::string::npos) {
      rest = rest.substr(rest.find('\\') + 1);
      shown = root + "...\\" + rest;
    }
    // The old font is put back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SetWindowTextA(control, shown.c_str());
  }

  void Command(int id, int code) {
    switch (id) {
      case lst2:
        // A single click only notifies the hook; a double-click opens the folder.
        if (code == LBN_DBLCLK) OpenFolderItem();
        else if (code == LBN_SELCHANGE) Notify(lst2, SendDlgItemMessageA(hwnd_, lst2, LB_GETCURSEL, 0, 0));
        break;
      case cmb2:
        if (code == CBN_SELCHANGE) ChangeDrive();
        break;
      case lst1:
        if (code == LBN_SELCHANGE) {
          LRESULT i = SendDlgItemMessageA(hwnd_, lst1, LB_GETCURSEL, 0, 0);
          char name[MAX_PATH] = "";
          // The name is copied into the edit box only when it fits the buffer. The hook is told
          // either way, even when nothing is selected.
          if (i >= 0 && SendDlgItemMessageA(hwnd_, lst1, LB_GETTEXTLEN, WPARAM(i), 0) < MAX_PATH) {
            SendDlgItemMessageA(hwnd_, lst1, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(name));
            SetDlgItemTextA(hwnd_, edt1, name);
          }
          Notify(lst1, i);
        } else if (code == LBN_DBLCLK) {
          Accept();
        }
        break;
      case cmb1:
        if (code == CBN_SELCHANGE) ChangeFilter();
        break;
      case IDOK:
        // Enter while the folder list has focus opens the selected folder instead of accepting a
        // file name.
        if (GetFocus() == Item(lst2)) OpenFolderItem();
        else Accept();
        break;
      case IDCANCEL:
        EndDialog(hwnd_, IDCANCEL);
        break;
      case pshHelp:
        // Help goes only to the owner window, with the OPENFILENAME as lParam.
        if (ofn_->hwndOwner) SendMessageA(ofn_->hwndOwner, help_, WPARAM(hwnd_), reinterpret_cast<LPARAM>(ofn_));
        break;
      default:
        break;
    }
  }

  void OpenFolderItem() {
    LRESULT pos = SendDlgItemMessageA(hwnd_, lst2, LB_GETCURSEL, 0, 0);
    if (pos < 0) return;
    // The item data is the index into items_. A value outside it is ignored.
    size_t i = size_t(SendDlgItemMessageA(hwnd_, lst2, LB_GETITEMDATA, WPARAM(pos), 0));
    if (i >= items_.size()) return;
    std::string target = items_[i].path;
    if (!IsDirectory(target)) {
      // Gone since the list was made: show what is there now.
      SetFolder(folder_);
    } else {
      SetFolder(target);
    }
    // Reports the selection of the freshly filled list, which is the new current folder.
    Notify(lst2, SendDlgItemMessageA(hwnd_, lst2, LB_GETCURSEL, 0, 0));
  }

  void ChangeDrive() {
    LRESULT pos = SendDlgItemMessageA(hwnd_, cmb2, CB_GETCURSEL, 0, 0);
    if (pos < 0) return;
    char letter = char(SendDlgItemMessageA(hwnd_, cmb2, CB_GETITEMDATA, WPARAM(pos), 0));
    std::string drive = std::string(1, letter) + ":";
    // "X:" resolves to the current folder on that drive. If that fails, the drive's root is tried.
    std::string folder = FullFolder(drive);
    if (folder.empty() || !IsDirectory(folder)) folder = drive + "\\";
    if (!IsDirectory(folder)) {
      std::string text = "Drive " + drive + " is not ready.\nInsert a disk, and then try again.";
      MessageBoxA(hwnd_, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
      // An unreadable drive puts the combo back on the drive of the folder still shown.
      SelectDrive(folder_[0]);
      return;
    }
    SetFolder(folder);
    Notify(cmb2, SendDlgItemMessageA(hwnd_, cmb2, CB_GETCURSEL, 0, 0));
  }

  void ChangeFilter() {
    LRESULT pos = SendDlgItemMessageA(hwnd_, cmb1, CB_GETCURSEL, 0, 0);
    // Combo positions equal filters_ indices because cmb1 was filled in filter order (the built-in
    // template does not sort it).
    if (pos < 0 || size_t(pos) >= filters_.size()) return;
    pattern_ = filters_[size_t(pos)].second;
    if (pattern_.empty()) pattern_ = "*.*";
    char name[MAX_PATH] = "";
    GetDlgItemTextA(hwnd_, edt1, name, sizeof name);
    // A typed file name stays; only an empty box or a pattern is replaced by the new pattern.
    if (!*name || HasWildcards(name)) SetDlgItemTextA(hwnd_, edt1, pattern_.c_str());
    FillFiles();
    // The chosen filter is written back 1-based so the caller sees it.
    ofn_->nFilterIndex = DWORD(pos + 1);
    Notify(cmb1, pos);
  }

  // The caption is the dialog's title. The answer is kept in lastAnswer_ for the overwrite prompt.
  void Message(const std::string& text, UINT type = MB_OK | MB_ICONEXCLAMATION) {
    char caption[256] = "";
    GetWindowTextA(hwnd_, caption, sizeof caption);
    lastAnswer_ = MessageBoxA(hwnd_, text.c_str(), caption, type);
  }

  // OK on a file name: wildcards set the pattern, a folder is opened, a file is checked and
  // handed back.
  void Accept() {
    char buffer[MAX_PATH] = "";
    GetDlgItemTextA(hwnd_, edt1, buffer, sizeof buffer);
    std::string text = buffer;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (text.empty()) return;
    // A drive letter or a leading backslash makes the text absolute; otherwise it is joined to the
    // current folder. "docs\\a.txt" in "C:\\WORK" gives "C:\\WORK\\docs\\a.txt".
    bool absolute = (text.size() > 1 && text[1] == ':') || text[0] == '\\';
    std::string full = FullFolder(absolute ? text : Join(folder_, text));
    if (full.empty()) {
      Message(text + "\nThe file name is not valid.");
      return;
    }
    if (HasWildcards(text)) {
      size_t slash = full.find_last_of('\\');
      // When the last backslash is at position 2, the folder is the root, so it keeps its
      // backslash. "C:\\*.txt" gives the folder "C:\\" and the pattern "*.txt".
      std::string folder = full.substr(0, slash == 2 ? 3 : slash);
      pattern_ = full.substr(slash + 1);
      // If the folder is missing, the new pattern is applied to the folder already shown.
      if (IsDirectory(folder)) SetFolder(folder);
      else FillFiles();
      SetDlgItemTextA(hwnd_, edt1, pattern_.c_str());
      return;
    }
    if (IsDirectory(full)) {
      SetFolder(full);
      SetDlgItemTextA(hwnd_, edt1, pattern_.c_str());
      Notify(lst2, SendDlgItemMessageA(hwnd_, lst2, LB_GETCURSEL, 0, 0));
      return;
    }
    size_t slash = full.find_last_of('\\');
    std::string name = full.substr(slash + 1);
    // The default extension is added only when the name has no dot. "report" with "txt" becomes
    // "report.txt", and the existence test below uses that name.
    if (name.find('.') == std::string::npos && ofn_->lpstrDefExt && *ofn_->lpstrDefExt) {
      full += std::string(".") + ofn_->lpstrDefExt;
      name += std::string(".") + ofn_->lpstrDefExt;
    }
    std::string parent = full.substr(0, slash == 2 ? 3 : slash);
    bool exists = GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES;
    // OFN_NOVALIDATE skips every check below, including the overwrite prompt.
    if (!(ofn_->Flags & OFN_NOVALIDATE)) {
      if (HasForbiddenCharacters(name)) {
        Message(name + "\nThe file name is not valid.");
        return;
      }
      // Either flag requires the parent folder to exist.
      if ((ofn_->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsDirectory(parent)) {
        Message(full + "\nPath does not exist.\nCheck the path and try again.");
        return;
      }
      if ((ofn_->Flags & OFN_FILEMUSTEXIST) && !exists) {
        Message(full + "\nFile not found.\nCheck the file name and try again.");
        return;
      }
      if (save_ && exists && (ofn_->Flags & OFN_OVERWRITEPROMPT)) {
        Message(full + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION);
        if (lastAnswer_ != IDYES) return;
      }
    }
    // If the name does not fit, the needed size including its NUL goes into the first two bytes,
    // low byte first. For 299 characters, 300 gives bytes 44 and 1. The dialog then ends with
    // IDCANCEL, so the call returns FALSE with FNERR_BUFFERTOOSMALL.
    if (!ofn_->lpstrFile || full.size() + 1 > ofn_->nMaxFile) {
      g_extendedError = FNERR_BUFFERTOOSMALL;
      if (ofn_->lpstrFile && ofn_->nMaxFile >= 2) {
        ofn_->lpstrFile[0] = char((full.size() + 1) & 0xFF);
        ofn_->lpstrFile[1] = char((full.size() + 1) >> 8);
      }
      EndDialog(hwnd_, IDCANCEL);
      return;
    }
    // The old contents are kept so a refusal by the hook can restore them.
    std::string previous = ofn_->lpstrFile;
    std::memcpy(ofn_->lpstrFile, full.c_str(), full.size() + 1);
    ofn_->nFileOffset = WORD(slash + 1);
    size_t dot = name.find_last_of('.');
    // In "C:\\WORK\\a.txt" the last backslash is at 7, so nFileOffset is 8, and the dot at 1 in
    // "a.txt" gives nFileExtension 10. With no dot the value is 0.
    ofn_->nFileExtension = dot == std::string::npos ? WORD(0) : WORD(slash + 1 + dot + 1);
    // Read-only is written into Flags before the hook sees the structure.
    if (IsDlgButtonChecked(hwnd_, chx1) == BST_CHECKED) ofn_->Flags |= OFN_READONLY;
    else ofn_->Flags &= ~DWORD(OFN_READONLY);
    if (LPOFNHOOKPROC hook = Hook()) {
      // A nonzero answer from the hook rejects the name, and the dialog stays open.
      if (hook(hwnd_, fileOk_, 0, reinterpret_cast<LPARAM>(ofn_))) {
        std::strcpy(ofn_->lpstrFile, previous.c_str());  // the hook refused the name
        return;
      }
    }
    if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle > 0) lstrcpynA(ofn_->lpstrFileTitle, name.c_str(), int(ofn_->nMaxFileTitle));
    // accepted_ tells RunFileDialog that lpstrFile holds a chosen path.
    accepted_ = true;
    EndDialog(hwnd_, IDOK);
  }

  void DrawItem(const DRAWITEMSTRUCT& dis) {
    // An item ID of -1 means there is no item to draw, so nothing is painted.
    if (dis.itemID == UINT(-1)) return;
    bool selected = (dis.itemState & ODS_SELECTED) != 0;
    HDC dc = dis.hDC;
    FillRect(dc, &dis.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    char text[MAX_PATH] = "";
    // Text comes from the control with its own message: list-box messages for lst2, combo messages
    // for cmb2.
    UINT textMessage = dis.CtlID == lst2 ? LB_GETTEXT : CB_GETLBTEXT;
    UINT lengthMessage = dis.CtlID == lst2 ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
    if (SendMessageA(dis.hwndItem, lengthMessage, dis.itemID, 0) < MAX_PATH)
      SendMessageA(dis.hwndItem, textMessage, dis.itemID, reinterpret_cast<LPARAM>(text));
    int x = dis.rcItem.left + 2;
    // Only lst2 rows get indent and glyph; the drive combo draws text alone. A level 2 folder row
    // has its glyph at left + 2 + 16 and its text 18 pixels further.
    if (dis.CtlID == lst2 && dis.itemData < items_.size()) {
      const FolderItem& item = items_[dis.itemData];
      x += item.level * kIndentPixels;
      DrawFolder(dc, x, (dis.rcItem.top + dis.rcItem.bottom) / 2, item.open);
      x += kGlyphWidth + 2;
    }
    TextOutA(dc, x, dis.rcItem.top + 1, text, int(std::strlen(text)));
    if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &dis.rcItem);
  }

  // A small folder: yellow with a dark outline; an open one shows its inside.
  static void DrawFolder(HDC dc, int x, int middle, bool open) {
    // Pen and brush are made for each call. They are deselected before deletion, because an object
    // still selected into a DC must not be deleted.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    int top = middle - 5;
    POINT tab[] = {{x, top + 1}, {x + 2, top - 1}, {x + 6, top - 1}, {x + 7, top + 1}};
    Polyline(dc, tab, 4);
    Rectangle(dc, x, top + 1, x + 14, middle + 6);
    if (open) {
      POINT flap[] = {{x + 3, top + 4}, {x + 15, top + 4}, {x + 12, middle + 5}, {x, middle + 5}};
      Polygon(dc, flap, 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }

  // The caller's structure, not owned. It is written on accept and on a filter change.
  OPENFILENAMEA* ofn_;
  bool save_;
  HWND hwnd_ = nullptr;
  // The registered message numbers for selection change, file OK and help.
  UINT selChange_ = 0, fileOk_ = 0, help_ = 0;
  // Kept in cmb1 order, so a combo position indexes it directly.
  std::vector<std::pair<std::string, std::string>> filters_;
  std::string pattern_;
  std::string folder_;
  std::vector<FolderItem> items_;
  int lastAnswer_ = 0;
  bool accepted_ = false;
};

// Maps each live dialog window to its state. An entry is added at WM_INITDIALOG and removed at
// WM_NCDESTROY, so messages that arrive earlier find nothing.
std::map<HWND, FileDialog*>& Dialogs() {
  static std::map<HWND, FileDialog*> dialogs;
  return dialogs;
}

INT_PTR CALLBACK FileDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // The FileDialog comes in as the dialog's init parameter. Init fills the controls before the
    // hook's WM_INITDIALOG, and the hook gets the OPENFILENAME rather than the FileDialog.
    auto* dialog = reinterpret_cast<FileDialog*>(lp);
    Dialogs()[hwnd] = dialog;
    dialog->Init(hwnd);
    if (LPOFNHOOKPROC hook = dialog->Hook()) return INT_PTR(hook(hwnd, msg, wp, reinterpret_cast<LPARAM>(dialog->Ofn())));
    return TRUE;
  }
  if (msg == WM_MEASUREITEM) {
    // Sent while the controls are made, before the dialog knows its state.
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    // Owner-drawn rows of lst2 and cmb2 are 16 pixels high. Other measure requests fall through
    // and, with no entry yet, return FALSE.
    if (mis->CtlID == lst2 || mis->CtlID == cmb2) {
      mis->itemHeight = 16;
      return TRUE;
    }
  }
  auto it = Dialogs().find(hwnd);
  if (it == Dialogs().end()) return FALSE;
  FileDialog* dialog = it->second;
  if (msg == WM_NCDESTROY) {
    // The entry is removed before the hook hears WM_NCDESTROY, so nothing later reaches a finished
    // dialog.
    Dialogs().erase(it);
    if (LPOFNHOOKPROC hook = dialog->Hook()) hook(hwnd, msg, wp, lp);
    return FALSE;
  }
  if (LPOFNHOOKPROC hook = dialog->Hook()) {
    // The hook sees each message first, and a nonzero result stops it there.
    if (hook(hwnd, msg, wp, lp)) return TRUE;
  }
  INT_PTR result = FALSE;
  // A handled message with a zero result is still reported as handled.
  if (dialog->Handle(msg, wp, lp, &result)) return result ? result : TRUE;
  return FALSE;
}

// The standard template, for callers that bring none.
class TemplateWriter {
 public:
  void Word(WORD w) { bytes_.push_back(w); }
  void Dword(DWORD d) {
    Word(WORD(d));
    Word(WORD(d >> 16));
  }
  void Text(const char* s) {
    for (; *s; ++s) Word(WORD(AnsiToUnicode(static_cast<unsigned char>(*s))));
    Word(0);
  }
  // Controls must start on a 4-byte boundary. With word storage, an odd word count means 2 bytes
  // off, so one zero word pads it.
  void Align() {
    if (bytes_.size() % 2) Word(0);
  }
  // The count must equal the number of Item calls that follow. Position and size are in dialog
  // units; point size and face follow the title because the style carries DS_SETFONT.
  void Header(DWORD style, short x, short y, short cx, short cy, WORD count, const char* title) {
    Dword(style);
    Dword(0);
    Word(count);
    Word(WORD(x));
    Word(WORD(y));
    Word(WORD(cx));
    Word(WORD(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(8);
    Text("MS Sans Serif");
  }
  void Item(WORD cls, const char* text, WORD id, DWORD style, short x, short y, short cx, short cy) {
    Align();
    Dword(style | WS_CHILD);
    Dword(0);
    Word(WORD(x));
    Word(WORD(y));
    Word(WORD(cx));
    Word(WORD(cy));
    Word(id);
    // 0xFFFF marks the class as an ordinal taken from the next word instead of a name.
    Word(0xFFFF);
    Word(cls);
    Text(text);
    // No creation data for the control.
    Word(0);
  }
  LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(bytes_.data()); }

 private:
  std::vector<WORD> bytes_;  // WORD storage keeps the template WORD-aligned
};

// Ordinal class values of the template format for button, edit, static, list box and combo box.
constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kListClass = 0x83, kComboClass = 0x85;

void StandardTemplate(TemplateWriter& t, bool save) {
  const DWORD list = LBS_NOTIFY | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
  const DWORD combo = CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
  // The header declares 14 controls, matching the 14 Item calls below.
  t.Header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 36, 24, 264, 134, 14,
           save ? "Save As" : "Open");
  t.Item(kStaticClass, "File &Name:", stc3, SS_LEFT | WS_VISIBLE, 6, 6, 76, 9);
  t.Item(kEditClass, "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 6, 16, 90, 12);
  t.Item(kListClass, "", lst1, list | LBS_SORT, 6, 32, 90, 68);
  t.Item(kStaticClass, "&Folders:", stc4, SS_LEFT | WS_VISIBLE, 110, 6, 92, 9);
  t.Item(kStaticClass, "", stc1, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 110, 16, 92, 9);
  // lst2 is owner-drawn with fixed rows, so FileDialogProc answers WM_MEASUREITEM for it and
  // DrawItem paints it.
  t.Item(kListClass, "", lst2, list | LBS_OWNERDRAWFIXED, 110, 32, 92, 68);
  t.Item(kStaticClass, save ? "Save File as &Type:" : "List Files of &Type:", stc2, SS_LEFT | WS_VISIBLE, 6, 104, 90, 9);
  t.Item(kComboClass, "", cmb1, combo, 6, 114, 90, 36);
  // An id of -1 gives this label no usable id.
  t.Item(kStaticClass, "Dri&ves:", -1, SS_LEFT | WS_VISIBLE, 110, 104, 92, 9);
  // cmb2 sorts by text, while its item data keeps each row's drive letter.
  t.Item(kComboClass, "", cmb2, combo | CBS_SORT, 110, 114, 92, 68);
  t.Item(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 208, 6, 50, 14);
  t.Item(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 208, 24, 50, 14);
  t.Item(kButtonClass, "&Help", pshHelp, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 208, 46, 50, 14);
  t.Item(kButtonClass, "&Read only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 208, 68, 50, 12);
}

// Validates the structure, runs the modal dialog from the caller's template handle, the caller's
// resource or the built-in template, and maps the outcome to TRUE, FALSE and an extended error.
BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
  g_extendedError = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
    g_extendedError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    g_extendedError = CDERR_NOHOOK;
    return FALSE;
  }
  if ((ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) && !ofn->hInstance) {
    g_extendedError = CDERR_NOHINSTANCE;
    return FALSE;
  }
  // The initial name must end within nMaxFile.
  if (ofn->lpstrFile && ofn->nMaxFile > 0 && std::strlen(ofn->lpstrFile) >= ofn->nMaxFile) {
    g_extendedError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  FileDialog dialog(ofn, save);
  INT_PTR result;
  if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
    // With OFN_ENABLETEMPLATEHANDLE, hInstance itself is taken as the address of an in-memory
    // template.
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(ofn->hInstance), ofn->hwndOwner,
                                     FileDialogProc, reinterpret_cast<LPARAM>(&dialog));
  } else if (ofn->Flags & OFN_ENABLETEMPLATE) {
    // The resource is checked first so a missing template reports CDERR_FINDRESFAILURE instead of
    // a dialog failure.
    if (!ofn->lpTemplateName || !FindResourceA(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG)) {
      g_extendedError = CDERR_FINDRESFAILURE;
      return FALSE;
    }
    result = DialogBoxParamA(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, FileDialogProc,
                             reinterpret_cast<LPARAM>(&dialog));
  } else {
    TemplateWriter t;
    StandardTemplate(t, save);
    result = DialogBoxIndirectParamA(nullptr, t.Get(), ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&dialog));
  }
  // -1 means the dialog could not be created.
  if (result == -1) {
    g_extendedError = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  // Cancel, or a buffer that was too small, ends here. Any error set by Accept stays in place.
  if (result != IDOK) return FALSE;
  if (dialog.Accepted() && !(ofn->Flags & OFN_NOCHANGEDIR)) {
    std::string file = ofn->lpstrFile;
    // Moves to the chosen file's folder: "C:\\WORK\\a.txt" with offset 8 gives "C:\\WORK", and
    // "C:\\a.txt" with offset 3 keeps "C:\\".
    SetCurrentDirectoryA(file.substr(0, ofn->nFileOffset > 3 ? ofn->nFileOffset - 1 : 3).c_str());
  }
  return TRUE;
}

}  // namespace
}  // namespace platform

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return platform::RunFileDialog(lpofn, false); }

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return platform::RunFileDialog(lpofn, true); }

// Reports the code left by the last GetOpenFileNameA or GetSaveFileNameA call; 0 after a success.
DWORD WINAPI CommDlgExtendedError() { return platform::g_extendedError; }
