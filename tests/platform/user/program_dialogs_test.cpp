// The setup program's own dialog templates (res/quendel.rc) made into dialogs: every
// control where its template puts it, the button bar inside a page, and a screenshot of
// the welcome page kept as a test artefact.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/dialog_template.h"
#include "res/resource.h"
#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// GetModuleHandleA(nullptr) is the running test executable, so every resource is looked up there.
HMODULE Module() { return GetModuleHandleA(nullptr); }

// Returns TRUE only for WM_INITDIALOG; every other message is left to the default dialog handling.
INT_PTR CALLBACK PageProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Finds and parses the dialog resource; if it is missing, the failure is recorded and an empty
// template is returned, and a parse failure is reported with the parser's message.
platform::DialogTemplate Template(int id) {
  platform::DialogTemplate t;
  HRSRC res = FindResourceA(Module(), MAKEINTRESOURCEA(id), RT_DIALOG);
  EXPECT_NE(res, nullptr) << id;
  if (!res) return t;
  std::string error;
  EXPECT_TRUE(platform::ParseDialogTemplate(LockResource(LoadResource(Module(), res)), SizeofResource(Module(), res),
                                            &t, &error))
      << id << ": " << error;
  return t;
}

std::string ClassOf(const platform::DialogItemTemplate& item) {
  // A class given by ordinal is one of the predefined classes and is turned into its name;
  // otherwise the template holds the name as text.
  return item.className.isOrdinal ? platform::PredefinedClassName(item.className.ordinal) : item.className.text;
}

// Controls that change their own size: image statics take their image's, combo boxes
// their selection field's, list boxes show whole items.
bool SizesItself(const platform::DialogItemTemplate& item) {
  std::string cls = ClassOf(item);
  // Among statics only icon and bitmap types size themselves; combo boxes always do; list boxes do
  // unless LBS_NOINTEGRALHEIGHT is set.
  if (lstrcmpiA(cls.c_str(), "Static") == 0) {
    DWORD type = item.style & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP;
  }
  if (lstrcmpiA(cls.c_str(), "ComboBox") == 0) return true;
  if (lstrcmpiA(cls.c_str(), "ListBox") == 0) return !(item.style & LBS_NOINTEGRALHEIGHT);
  return false;
}

class ProgramDialogsTest : public UiTest {};

TEST_F(ProgramDialogsTest, EveryTemplateMakesItsControlsWhereItSays) {
  HWND owner = CreateParentWindow(800, 600);
  const int ids[] = {IDD_WELCOME,      IDD_DESTINATION, IDD_PROGRAM_GROUP, IDD_COPY,        IDD_INSERT_DISK,
                     IDD_READING,      IDD_FINISH,      IDD_INCOMPLETE,    IDD_SETUP_TYPE,  IDD_COMPONENTS,
                     IDD_CHANGE_FOLDER, IDD_DISK_SPACE, IDD_CONDITIONS,    IDD_ERROR,       IDD_REGISTERING,
                     IDD_RESTART,      IDD_PAGE_MEASURE};
  for (int id : ids) {
    SCOPED_TRACE(id);
    platform::DialogTemplate t = Template(id);
    HWND dlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), owner, PageProc, 0);
    ASSERT_NE(dlg, nullptr);
    RECT client{};
    GetClientRect(dlg, &client);
    // x and cx are converted with one set of factors, y and cy with the other, here and for every
    // control below.
    EXPECT_EQ(client.right, platform::DialogUnitsToPixels(t.cx, 6, 4));
    EXPECT_EQ(client.bottom, platform::DialogUnitsToPixels(t.cy, 13, 8));
    // Controls are walked in z-order, from GW_CHILD along GW_HWNDNEXT, which must follow the
    // template's item order.
    HWND control = GetWindow(dlg, GW_CHILD);
    for (const platform::DialogItemTemplate& item : t.items) {
      ASSERT_NE(control, nullptr) << "a control is missing";
      char cls[32] = {};
      GetClassNameA(control, cls, sizeof cls);
      EXPECT_EQ(lstrcmpiA(cls, ClassOf(item).c_str()), 0) << cls << " for " << ClassOf(item);
      // IDs are compared in their low 16 bits only.
      EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(item.id));
      if (!SizesItself(item)) {
        RECT r{};
        GetWindowRect(control, &r);
        // Two points, so the whole window rectangle is turned into dialog client coordinates.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, platform::DialogUnitsToPixels(item.x, 6, 4)) << "control " << item.id;
        EXPECT_EQ(r.top, platform::DialogUnitsToPixels(item.y, 13, 8)) << "control " << item.id;
        EXPECT_EQ(r.right - r.left, platform::DialogUnitsToPixels(item.cx, 6, 4)) << "control " << item.id;
        EXPECT_EQ(r.bottom - r.top, platform::DialogUnitsToPixels(item.cy, 13, 8)) << "control " << item.id;
      }
      control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "more controls than the template has";
    DestroyWindow(dlg);
  }
}

TEST_F(ProgramDialogsTest, WelcomePageWithItsButtonBar) {
  HWND owner = CreateParentWindow(800, 600);
  HWND page = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_WELCOME), owner, PageProc, 0);
  ASSERT_NE(page, nullptr);
  // The bar is a child dialog of the page, made before any of the page's tab stops are asked for.
  HWND bar = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_BUTTON_BAR), page, PageProc, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(bar), page);
  // The bar goes below the page's client area, as the page framework lays it out.
  RECT client{}, barRect{};
  GetClientRect(page, &client);
  GetWindowRect(bar, &barRect);
  // The bar is moved just below the page's client area, and the page is then made taller by the
  // bar's height so the bar shows.
  MoveWindow(bar, 0, client.bottom, barRect.right - barRect.left, barRect.bottom - barRect.top, FALSE);
  RECT pageRect{};
  GetWindowRect(page, &pageRect);
  MoveWindow(page, pageRect.left, pageRect.top, pageRect.right - pageRect.left,
             pageRect.bottom - pageRect.top + barRect.bottom - barRect.top, TRUE);

  RECT next{};
  GetWindowRect(GetDlgItem(bar, IDC_BAR_NEXT), &next);
  MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&next), 2);
  EXPECT_EQ(next.left, 204);
  EXPECT_EQ(next.top, 11);
  EXPECT_EQ(next.right - next.left, 75);
  EXPECT_EQ(next.bottom - next.top, 23);
  // DM_GETDEFID answers with the default button's ID in the low word and DC_HASDEFID in the high
  // word.
  EXPECT_EQ(SendMessageA(bar, DM_GETDEFID, 0, 0), MAKELONG(IDC_BAR_NEXT, DC_HASDEFID));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, IDC_BAR_HELP)));

  // The product picture takes its bitmap's size with its two edges, keeping its lower
  // right corner where the template puts it.
  RECT picture{};
  GetWindowRect(GetDlgItem(page, IDC_WELCOME_PICTURE), &picture);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&picture), 2);
  EXPECT_EQ(picture.right, platform::DialogUnitsToPixels(175, 6, 4) + platform::DialogUnitsToPixels(93, 6, 4));
  EXPECT_EQ(picture.bottom, platform::DialogUnitsToPixels(10, 13, 8) + platform::DialogUnitsToPixels(71, 13, 8));
  // The bitmap's 175 by 132 pixels plus 4 for the two edges.
  EXPECT_EQ(picture.right - picture.left, 175 + 4);
  EXPECT_EQ(picture.bottom - picture.top, 132 + 4);

  // Tab starts in the bar (it was made first) and goes on into the page.
  EXPECT_EQ(GetNextDlgTabItem(page, nullptr, FALSE), GetDlgItem(bar, IDC_BAR_NEXT));
  Pump(page);
  std::string dir = std::string(QUENDEL_BINARY_DIR) + "/artifacts";
  // mkdir's result is not checked, so a directory that already exists does not fail the test; only
  // the screenshot's saving is.
  mkdir(dir.c_str(), 0755);
  EXPECT_TRUE(platform::Screen::Instance().SaveScreenshot(dir + "/welcome.png"));
}

TEST_F(ProgramDialogsTest, BitmapsAndIconsByNameAndId) {
  const struct {
    LPCSTR name;
    int width, height;
  } bitmaps[] = {{"MINIMUMU", 40, 40}, {"typicald", 40, 40}, {MAKEINTRESOURCEA(IDB_HUB_FRAME_1), 17, 17}};
  for (const auto& b : bitmaps) {
    HBITMAP bitmap = LoadBitmapA(Module(), b.name);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, b.width);
    EXPECT_EQ(bm.bmHeight, b.height);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(IDB_HUB_NONE)), nullptr) << "bitmap 150 does not exist";
  EXPECT_NE(LoadIconA(Module(), MAKEINTRESOURCEA(IDI_PRODUCT)), nullptr);
}

TEST_F(ProgramDialogsTest, IconStaticsShowIconsWhoseIdHasAZeroLowByte) {
  // The finish page's product icon is 6400 (0x1900).
  HWND owner = CreateParentWindow(800, 600);
  HWND page = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_FINISH), owner, PageProc, 0);
  ASSERT_NE(page, nullptr);
  // A nonzero STM_GETICON answer shows that the static loaded its icon.
  EXPECT_NE(SendDlgItemMessageA(page, IDC_START_PRODUCT, STM_GETICON, 0, 0), 0);
  DestroyWindow(page);
}

}  // namespace
}  // namespace quendel_test
