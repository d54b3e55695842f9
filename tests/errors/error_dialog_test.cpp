/*
 * Exercises the error dialog through ReportException and AskContinueOnException. Each test queues
 * a lambda with Steps::Then, calls Start and then makes the blocking dialog call. The lambda reads
 * the active window as the dialog, records texts, fonts, sizes and enabled states into locals, and
 * presses a button so the call returns. Done is asserted before any recorded value is checked,
 * because values stay at their defaults if the step never ran. The test keeps ownership of each
 * exception through ExceptionPtr, which frees it with Delete.
 */
#include "errors/error_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "errors/exceptions.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// Releases with Delete instead of plain delete. There is no null check, so every ExceptionPtr in
// this file is built from a freshly created exception.
struct ExceptionDeleter {
  void operator()(CException* e) const { e->Delete(); }
};
using ExceptionPtr = std::unique_ptr<CException, ExceptionDeleter>;

// Returns the text of string resource id as a std::string, so a control's text can be compared
// with the resource it should show.
std::string Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return static_cast<LPCSTR>(text);
}

// What the dialog looks like at one moment.
struct Look {
  std::string more;      // the More button's text
  CSize size;            // the window's size
  bool detailsEnabled;   // explanation and error information
  bool topEnabled;       // the operation, the title and the buttons above the marker
  // The tests expect this hidden when reporting and shown when asking.
  bool cancelVisible;
};

// Takes a snapshot of the dialog. The size comes from the window rectangle, frame included. Each
// enabled flag is true only when every control in its group is enabled, so one disabled control
// makes the flag false.
Look Observe(HWND dialog) {
  RECT window;
  ::GetWindowRect(dialog, &window);
  auto enabled = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; };
  return {ItemText(dialog, IDC_MORE),
          CSize(window.right - window.left, window.bottom - window.top),
          enabled(IDC_ERROR_TEXT) && enabled(IDC_ERROR_INFO),
          enabled(IDC_ERROR_OPERATION) && enabled(IDC_ERROR_TITLE) && enabled(IDOK) &&
              enabled(IDC_MORE) && enabled(IDC_ERROR_HELP),
          ::IsWindowVisible(::GetDlgItem(dialog, IDCANCEL)) != FALSE};
}

// The face name and height of a control's font.
std::string FontOf(HWND control) {
  // WM_GETFONT gives null when a control uses the system font; that case, like a failed
  // GetObjectA, yields "none". Otherwise the result reads like "Arial -11", face name then
  // lfHeight.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
  LOGFONTA face = {};
  if (font == nullptr || ::GetObjectA(font, sizeof face, &face) == 0) return "none";
  return std::string(face.lfFaceName) + " " + std::to_string(face.lfHeight);
}

using ErrorDialogTest = AppTest;

// Message 9 with a framework file exception (file not found): collapsed at first, More
// grows it and back.
TEST_F(ErrorDialogTest, OpensCollapsedAndMoreTogglesTheDetails) {
  // Cause fileNotFound, OS error 2 and a file name; the name must not appear in any of the four
  // texts.
  ExceptionPtr error(new CFileException(CFileException::fileNotFound, 2, "C:\\SECRET\\NAME.TXT"));
  Look collapsed{}, expanded{}, again{};
  std::string caption, operation, title, text, info, allTexts, detailFont, titleFont;
  Steps steps;
  // Reads every text and font first, then presses More twice so that collapsed, expanded and again
  // can be compared. OK then ends ReportException.
  steps.Then([&] {
    HWND dialog = ::GetActiveWindow();
    caption = Text(dialog);
    operation = ItemText(dialog, IDC_ERROR_OPERATION);
    title = ItemText(dialog, IDC_ERROR_TITLE);
    text = ItemText(dialog, IDC_ERROR_TEXT);
    info = ItemText(dialog, IDC_ERROR_INFO);
    for (int id : {IDC_ERROR_OPERATION, IDC_ERROR_TITLE, IDC_ERROR_TEXT, IDC_ERROR_INFO}) {
      allTexts += ItemText(dialog, id);
    }
    detailFont = FontOf(::GetDlgItem(dialog, IDC_ERROR_TEXT)) + ", " +
                 FontOf(::GetDlgItem(dialog, IDC_ERROR_INFO));
    titleFont = FontOf(::GetDlgItem(dialog, IDC_ERROR_TITLE));
    collapsed = Observe(dialog);
    Click(dialog, IDC_MORE);
    expanded = Observe(dialog);
    Click(dialog, IDC_MORE);
    again = Observe(dialog);
    Click(dialog, IDOK);
  });
  steps.Start();
  ReportException(IDS_SETUP_CANNOT_CONTINUE, error.get());
  ASSERT_TRUE(steps.Done());

  EXPECT_EQ(caption, "Warning");
  EXPECT_EQ(operation, "Setup cannot continue");
  EXPECT_EQ(title, "File not found.");
  EXPECT_EQ(text, Loaded(IDS_ERR_FILE_NOT_FOUND_TEXT));
  // The file comment calls this message 9. The number after the dot is the file exception's cause,
  // 2, and the class shown is the converted CXFileException rather than CFileException.
  EXPECT_EQ(info, "9.2 (CXFileException)");
  EXPECT_EQ(allTexts.find("SECRET"), std::string::npos) << "the file name is not shown";
  EXPECT_EQ(detailFont, "Arial -11, Arial -11");
  // rfind at position 0 is a prefix test: the title's font must not start with Arial, unlike the
  // detail controls.
  EXPECT_NE(titleFont.rfind("Arial", 0), 0u);

  EXPECT_EQ(collapsed.more, "&More>>");
  EXPECT_FALSE(collapsed.detailsEnabled);
  EXPECT_TRUE(collapsed.topEnabled);
  EXPECT_FALSE(collapsed.cancelVisible);
  EXPECT_EQ(expanded.more, "&More<<");
  EXPECT_TRUE(expanded.detailsEnabled);
  EXPECT_TRUE(expanded.topEnabled);
  EXPECT_GT(expanded.size.cy, collapsed.size.cy);
  EXPECT_EQ(again.more, "&More>>");
  EXPECT_FALSE(again.detailsEnabled);
  // Collapsing again must restore exactly the first size, so repeated toggling cannot make the
  // window drift.
  EXPECT_EQ(again.size, collapsed.size);

  // The caller still owns the exception, unchanged.
  EXPECT_EQ(static_cast<CFileException*>(error.get())->m_cause, CFileException::fileNotFound);
}

// Collapsed, the client area ends at the marker's bottom-right corner (280, 74 dialog
// units); expanded, the dialog has its whole template size (280 by 154).
TEST_F(ErrorDialogTest, CollapsedClientAreaEndsAtTheMarker) {
  ExceptionPtr error(new CMultiFileException(3));
  CRect collapsed, expanded, marker;
  Steps steps;
  steps.Then([&] {
    // The marker's rectangle is in screen coordinates. MapWindowPoints with a null source maps
    // both corners into the dialog's client coordinates, whose origin matches the client
    // rectangle.
    HWND dialog = ::GetActiveWindow();
    ::GetClientRect(dialog, &collapsed);
    ::GetWindowRect(::GetDlgItem(dialog, IDC_COLLAPSE_MARKER), &marker);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&marker), 2);
    Click(dialog, IDC_MORE);
    ::GetClientRect(dialog, &expanded);
    Click(dialog, IDOK);
  });
  steps.Start();
  ReportException(IDS_SETUP_CANNOT_CONTINUE, error.get());
  ASSERT_TRUE(steps.Done());
  EXPECT_EQ(collapsed.right, marker.right);
  EXPECT_EQ(collapsed.bottom, marker.bottom);
  // The pixel client size for the full 280 by 154 template once expanded.
  EXPECT_EQ(expanded.Size(), CSize(420, 250));
}

// One way of ending the asking dialog, together with the BOOL that AskContinueOnException must
// then return.
struct AnswerCase {
  const char* what;
  std::function<void(HWND)> answer;
  BOOL result;
};

TEST_F(ErrorDialogTest, AskingOffersContinueAndCancel) {
  // Only Continue gives TRUE; Cancel, Esc and the close box all give FALSE.
  const AnswerCase cases[] = {
      {"Continue Operation", [](HWND d) { Click(d, IDOK); }, TRUE},
      {"Cancel Operation", [](HWND d) { Click(d, IDCANCEL); }, FALSE},
      {"Esc", [](HWND d) { platform::SendKey(VK_ESCAPE); }, FALSE},
      {"close box", [](HWND d) { ::SendMessageA(d, WM_CLOSE, 0, 0); }, FALSE},
  };
  for (const AnswerCase& c : cases) {
    // A fresh exception and a fresh Steps for each case, so nothing queued or owned carries into
    // the next one.
    ExceptionPtr error(new CUserException);
    std::string operation, buttons, title, info;
    Steps steps;
    steps.Then([&] {
      HWND dialog = ::GetActiveWindow();
      operation = ItemText(dialog, IDC_ERROR_OPERATION);
      buttons = ItemText(dialog, IDOK) + "|" + ItemText(dialog, IDCANCEL);
      title = ItemText(dialog, IDC_ERROR_TITLE);
      info = ItemText(dialog, IDC_ERROR_INFO);
      // Checked inside the step while the dialog still exists; unlike the reporting dialog, the
      // asking one shows Cancel.
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, IDCANCEL))) << c.what;
      c.answer(dialog);
    });
    steps.Start();
    // The third argument fills the operation message, giving "Cannot install files from '...':".
    BOOL result = AskContinueOnException(IDS_CANNOT_INSTALL_FILES, error.get(), "C:\\VARNOK\\BIN");
    ASSERT_TRUE(steps.Done()) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(operation, "Cannot install files from 'C:\\VARNOK\\BIN':") << c.what;
    EXPECT_EQ(buttons, "Continue Operation|Cancel Operation") << c.what;
    EXPECT_EQ(title, "Operation cancelled.") << c.what;
    // The asking message's number, then the user exception's cause 0, under the converted class
    // CXUserException.
    EXPECT_EQ(info, "17.0 (CXUserException)") << c.what;
  }
}

// exception is a raw pointer that the loop hands to an ExceptionPtr, so each one is freed when its
// case ends.
struct ClassCase {
  const char* what;
  CException* exception;
  const char* title;
  const char* info;
};

// Family members are shown as themselves, framework exceptions under their converted
// class.
TEST_F(ErrorDialogTest, ErrorInformationNamesTheShownClass) {
  // The profile and archive members keep their own class names. File, memory and plain framework
  // exceptions show a CX class. CInvalidArgException ends as CXException with cause 1 and the base
  // texts.
  const ClassCase cases[] = {
      {"archive member", new CMultiFileException(5), "Archive file damaged (CRC Mismatch)",
       "9.5 (CMultiFileException)"},
      {"profile member", new CInstallProfileException(1), "Incomplete set of setup files.",
       "9.1 (CInstallProfileException)"},
      {"framework file exception", new CFileException(CFileException::diskFull), "Disk full",
       "9.13 (CXFileException)"},
      {"framework memory exception", new CMemoryException, "Not enough memory available.",
       "9.0 (CXMemoryException)"},
      {"a class outside the conversion list", new CInvalidArgException, "An unkown error occured.",
       "9.1 (CXException)"},
  };
  for (const ClassCase& c : cases) {
    ExceptionPtr error(c.exception);
    std::string title, info;
    Steps steps;
    steps.Then([&] {
      HWND dialog = ::GetActiveWindow();
      title = ItemText(dialog, IDC_ERROR_TITLE);
      info = ItemText(dialog, IDC_ERROR_INFO);
      Click(dialog, IDOK);
    });
    steps.Start();
    ReportException(IDS_SETUP_CANNOT_CONTINUE, error.get());
    ASSERT_TRUE(steps.Done()) << c.what;
    EXPECT_EQ(title, c.title) << c.what;
    EXPECT_EQ(info, c.info) << c.what;
  }
}

// The operation message is cut to 511 characters; a missing message is empty.
TEST_F(ErrorDialogTest, OperationMessageIsCutAndMayBeMissing) {
  ExceptionPtr error(new CZLibException(3));
  // Formatting this 2000-character path into the message makes it far longer than 511 characters,
  // so the cut always happens.
  std::string longPath(2000, 'x');
  // The test expects 9999 to have no string, which must give an empty operation text instead of a
  // failure.
  for (UINT id : {UINT{IDS_CANNOT_INSTALL_FILES}, UINT{9999}}) {
    std::string operation = "unset";
    Steps steps;
    steps.Then([&] {
      HWND dialog = ::GetActiveWindow();
      operation = ItemText(dialog, IDC_ERROR_OPERATION);
      Click(dialog, IDOK);
    });
    steps.Start();
    ReportException(id, error.get(), longPath.c_str());
    ASSERT_TRUE(steps.Done());
    if (id == IDS_CANNOT_INSTALL_FILES) {
      EXPECT_EQ(operation.size(), 511u);
      // Only the start is checked: the message prefix, directly followed by the x's of the path.
      EXPECT_EQ(operation.rfind("Cannot install files from 'xxx", 0), 0u);
    } else {
      EXPECT_EQ(operation, "");
    }
  }
}

// The explanation edit alone is coloured like the dialog face, with the dialog's own
// brush; other controls get the default answer.
TEST_F(ErrorDialogTest, OnlyTheExplanationGetsTheFaceBrush) {
  ExceptionPtr error(new CXException(1));
  HBRUSH edit1 = nullptr, edit2 = nullptr, title = nullptr;
  COLORREF background = 0, brushColour = 0;
  Steps steps;
  steps.Then([&] {
    HWND dialog = ::GetActiveWindow();
    // The colour messages are sent by hand with a window DC whose background is first set to
    // RGB(1, 2, 3). That lets the test see whether the handler changes it.
    HDC dc = ::GetDC(dialog);
    auto ask = [&](int id, UINT message) {
      return reinterpret_cast<HBRUSH>(::SendMessageA(dialog, message, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id))));
    };
    ::SetBkColor(dc, RGB(1, 2, 3));
    edit1 = ask(IDC_ERROR_TEXT, WM_CTLCOLORSTATIC);
    background = ::GetBkColor(dc);
    // Both colour messages for the explanation must give one brush, and the first must have reset
    // the DC background to the button face.
    edit2 = ask(IDC_ERROR_TEXT, WM_CTLCOLOREDIT);
    title = ask(IDC_ERROR_TITLE, WM_CTLCOLORSTATIC);
    LOGBRUSH brush = {};
    ::GetObjectA(edit1, sizeof brush, &brush);
    brushColour = brush.lbColor;
    ::ReleaseDC(dialog, dc);
    Click(dialog, IDOK);
  });
  steps.Start();
  ReportException(IDS_SETUP_CANNOT_CONTINUE, error.get());
  ASSERT_TRUE(steps.Done());
  ASSERT_NE(edit1, nullptr);
  EXPECT_EQ(edit1, edit2);
  EXPECT_NE(title, edit1);
  EXPECT_EQ(background, ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(brushColour, ::GetSysColor(COLOR_BTNFACE));
}

// The dialog for the eye, collapsed and expanded: <build>/screenshots/error_*.png.
TEST_F(ErrorDialogTest, Screenshots) {
  ExceptionPtr error(new CInstallProfileException(0));
  bool collapsed = false, expanded = false;
  Steps steps;
  steps.Then([&] {
    HWND dialog = ::GetActiveWindow();
    // Screenshot reports whether the image was written; the test checks only that both files were
    // saved.
    collapsed = Screenshot("error_collapsed");
    Click(dialog, IDC_MORE);
    expanded = Screenshot("error_expanded");
    Click(dialog, IDOK);
  });
  steps.Start();
  ReportException(IDS_SETUP_CANNOT_CONTINUE, error.get());
  ASSERT_TRUE(steps.Done());
  EXPECT_TRUE(collapsed);
  EXPECT_TRUE(expanded);
}

}  // namespace
}  // namespace app_test
