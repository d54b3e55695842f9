// The control classes: owner-drawn list boxes measured and drawn through their own
// objects, picture buttons loaded after their text, and the text accessors.
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/framework/test_resources.h"
#include "tests/platform/framework/ui_fixture.h"

namespace framework_test {
namespace {

// One DrawItem call as the list saw it: item id, action and state flags, row height, and the
// item's text.
struct DrawCall {
  UINT itemID;
  UINT action;
  UINT state;
  int height;
  std::string text;
};

// An owner-drawn list that records what it is asked to do.
class DrawingList : public CListBox {
 public:
  // Returned by every MeasureItem; the tests check that both drawn rows and GetItemHeight come
  // back as 21.
  static constexpr UINT kItemHeight = 21;
  int measured = 0;
  std::vector<DrawCall> drawn;

  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    ++measured;
    lpMIS->itemHeight = kItemHeight;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    CString text;
    // An itemID of -1 names no item, so GetText is skipped and the text stays empty.
    if (lpDIS->itemID != static_cast<UINT>(-1)) GetText(static_cast<int>(lpDIS->itemID), text);
    drawn.push_back({lpDIS->itemID, lpDIS->itemAction, lpDIS->itemState,
                     static_cast<int>(lpDIS->rcItem.bottom - lpDIS->rcItem.top), static_cast<LPCSTR>(text)});
  }
};

// Looks for any recorded call with this id and text, at least one bit of action, and ODS_SELECTED
// matching selected; with a mask such as ODA_SELECT | ODA_DRAWENTIRE, either action qualifies.
bool Drew(const std::vector<DrawCall>& calls, UINT itemID, const std::string& text, UINT action, bool selected) {
  for (const DrawCall& c : calls)
    if (c.itemID == itemID && c.text == text && (c.action & action) && ((c.state & ODS_SELECTED) != 0) == selected)
      return true;
  return false;
}

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, OwnerDrawnListCreatedByTheFrameworkMeasuresAndDrawsThroughItsObject) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr));
  DrawingList list;
  // With LBS_OWNERDRAWFIXED the height is asked for once, during creation; LBS_HASSTRINGS keeps
  // the strings, so GetText inside DrawItem can read them.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                          CRect(10, 10, 200, 150), &parent, 77));
  EXPECT_EQ(list.measured, 1) << "measured while being created";
  EXPECT_EQ(list.GetItemHeight(0), static_cast<int>(DrawingList::kItemHeight));

  list.AddString("first");
  list.AddString("second");
  list.AddString("third");
  list.UpdateWindow();
  for (const char* text : {"first", "second", "third"}) {
    // The index is looked up, not assumed, because the check is about the text drawn for whichever
    // index holds it.
    int index = list.FindStringExact(-1, text);
    EXPECT_TRUE(Drew(list.drawn, static_cast<UINT>(index), text, ODA_DRAWENTIRE, false)) << text;
  }
  for (const DrawCall& c : list.drawn) EXPECT_EQ(c.height, static_cast<int>(DrawingList::kItemHeight));

  list.drawn.clear();
  // Selecting item 1 and then calling UpdateWindow must repaint that item with ODS_SELECTED set.
  list.SetCurSel(1);
  list.UpdateWindow();
  EXPECT_TRUE(Drew(list.drawn, 1, "second", ODA_SELECT | ODA_DRAWENTIRE, true));
  EXPECT_TRUE(parent.DestroyWindow());
  // Destroying the parent also destroys the child list and detaches its object.
  EXPECT_EQ(list.m_hWnd, nullptr);
}

// A dialog whose owner-drawn list is tied to its object by data exchange.
class ListDialog : public CDialog {
 public:
  ListDialog() : CDialog(IDD_LIST) {}
  DrawingList m_list;

  BOOL OnInitDialog() override {
    // The base call runs data exchange, so m_list is attached to the control before the strings
    // are added.
    CDialog::OnInitDialog();
    m_list.AddString("Zeta tools");
    m_list.AddString("Alpha docs");
    return TRUE;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_OWNER_LIST, m_list); }
};

TEST_F(ControlsTest, ListTiedByDataExchangeDrawsThroughItsObject) {
  ListDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_LIST));
  ASSERT_NE(dlg.m_list.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_list.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_OWNER_LIST));
  dlg.ShowWindow(SW_SHOW);
  platform::ProcessPendingMessages();
  // The expected indexes put the string added second at index 0.
  EXPECT_TRUE(Drew(dlg.m_list.drawn, 0, "Alpha docs", ODA_DRAWENTIRE, false));
  EXPECT_TRUE(Drew(dlg.m_list.drawn, 1, "Zeta tools", ODA_DRAWENTIRE, false));
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_list.m_hWnd, nullptr) << "the control's object let go with the dialog";
}

TEST_F(ControlsTest, DataExchangeRefusesAMissingControl) {
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_COLOURS));
  CListBox list;
  // FALSE selects the exchange from data to controls.
  CDataExchange dx(&dlg, FALSE);
  bool refused = false;
  try {
    // 4242 is not a control of this dialog; the thrown exception must be a CNotSupportedException,
    // freed with Delete, and list must stay unattached.
    DDX_Control(&dx, 4242, list);
  } catch (CException* e) {
    refused = e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)) != FALSE;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(list.m_hWnd, nullptr);
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, ListTextAccessors) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 1));
  const std::string longText(300, 'w');
  list.AddString("short");
  list.AddString(longText.c_str());
  list.SetItemDataPtr(1, &parent);

  const struct {
    int index;
    std::string text;
  } cases[] = {{0, "short"}, {1, longText}, {2, ""}, {-1, ""}};
  for (const auto& c : cases) {
    CString text("stale");
    list.GetText(c.index, text);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.text) << c.index;
  }
  EXPECT_EQ(list.GetItemDataPtr(1), &parent);
  EXPECT_EQ(list.GetCount(), 2);
  // DeleteString returns the count of items left, 1.
  EXPECT_EQ(list.DeleteString(0), 1);
  EXPECT_TRUE(parent.DestroyWindow());
}

// The picture buttons' dialog, its buttons tied by AutoLoad.
class PictureDialog : public CDialog {
 public:
  PictureDialog() : CDialog(IDD_PICTURES) {}
};

TEST_F(ControlsTest, AutoLoadTakesTheBitmapsNamedAfterTheButtonText) {
  PictureDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_PICTURES));
  const struct {
    const char* what;
    UINT id;
    bool loads;
  } cases[] = {
      {"PICTU and PICTD exist", IDC_PICTURE, true},
      {"NOPICU does not exist", IDC_NO_PICTURE, false},
      {"a button without text", IDC_NO_TEXT, false},
      {"no such button", 4242, false},
  };
  std::vector<std::unique_ptr<CBitmapButton>> buttons;
  for (const auto& c : cases) {
    // Each case gets a fresh button object, kept alive until the dialog is destroyed.
    buttons.push_back(std::make_unique<CBitmapButton>());
    EXPECT_EQ(buttons.back()->AutoLoad(c.id, &dlg) != FALSE, c.loads) << c.what;
  }
  CRect r;
  buttons[0]->GetWindowRect(&r);
  // The picture button is resized to its bitmap, here 24 by 16.
  EXPECT_EQ(r.Size(), CSize(24, 16)) << "the button takes the size of its bitmap";
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, PictureButtonDrawsTheBitmapOfItsState) {
  PictureDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_PICTURES));
  CBitmapButton button;
  ASSERT_TRUE(button.AutoLoad(IDC_PICTURE, &dlg));
  // The dialog is brought to the top and shown at 50,50 so that ScreenPixel reads its pixels.
  dlg.SetWindowPos(&CWnd::wndTop, 50, 50, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  CRect r;
  button.GetWindowRect(&r);

  const struct {
    const char* what;
    BOOL pressed;
    COLORREF colour;
  } cases[] = {
      {"released: PICTU", FALSE, RGB(255, 0, 0)},
      {"pressed: PICTD", TRUE, RGB(0, 0, 255)},
      {"released again", FALSE, RGB(255, 0, 0)},
  };
  for (const auto& c : cases) {
    button.SetState(c.pressed);
    // Two points just inside opposite corners must both show the colour of the bitmap for the
    // current state.
    EXPECT_EQ(ScreenPixel(r.left + 3, r.top + 3), c.colour) << c.what;
    EXPECT_EQ(ScreenPixel(r.right - 2, r.bottom - 2), c.colour) << c.what;
  }
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, LoadBitmapsNeedsEveryNamedPicture) {
  CBitmapButton button;
  const struct {
    const char* what;
    LPCSTR up;
    LPCSTR down;
    LPCSTR focus;
    bool loads;
  } cases[] = {
      {"released only", "PICTU", nullptr, nullptr, true},
      {"released and pressed", "PICTU", "PICTD", nullptr, true},
      {"a named focus picture that is missing", "PICTU", "PICTD", "PICTF", false},
      {"no released picture", nullptr, "PICTD", nullptr, false},
      {"a missing released picture", "NONEU", nullptr, nullptr, false},
  };
  // One button is reused; each row must succeed or fail on its own names, and any picture that is
  // named but missing makes the load fail.
  for (const auto& c : cases)
    EXPECT_EQ(button.LoadBitmaps(c.up, c.down, c.focus) != FALSE, c.loads) << c.what;
}

}  // namespace
}  // namespace framework_test
