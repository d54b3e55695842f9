/*
 * Animates four small hub controls over the welcome page's product picture. The first
 * initialisation in the process measures the picture, pulls it left if needed, turns the hub
 * positions into page coordinates and loads the four frame bitmaps. Every initialisation then
 * places the hubs and starts a timer, and each tick steps every hub to its next frame.
 */
#include "app/welcome_page.h"

#include "app/main_wnd.h"
#include "res/resource.h"

namespace {

// The animation's state lives as long as the process: there is one welcome page.
constexpr int kHubs = 4;
constexpr DWORD kFrames = 4;
constexpr int kHubSize = 17;
constexpr UINT kFrameInterval = 50;

HWND g_hPicture = nullptr;
HWND g_hHubs[kHubs] = {};
LONG g_bHubsPlaced = 0;
LONG g_nPictureX = 0;
LONG g_nPictureY = 0;
LONG g_nPictureWidth = 0;
LONG g_nPictureHeight = 0;
// In picture coordinates until the picture has been measured, then in page coordinates.
POINT g_hubPositions[kHubs] = {{121, 30}, {121, 61}, {148, 14}, {148, 46}};
HBITMAP g_hHubFrames[kFrames] = {};
DWORD g_nHubFrame = 0;
UINT_PTR g_nHubTimer = 0;

// How far each hub's frame counter moves before it is shown.
constexpr DWORD kFrameAdvance[kHubs] = {2, 1, 1, 1};
const UINT kHubFrameIds[kFrames] = {IDB_HUB_FRAME_1, IDB_HUB_FRAME_2, IDB_HUB_FRAME_3,
                                  IDB_HUB_FRAME_4};

}  // namespace

BEGIN_MESSAGE_MAP(WelcomePage, WizardPage)
  ON_WM_TIMER()
END_MESSAGE_MAP()

WelcomePage::WelcomePage() : WizardPage(IDD_WELCOME, IDD_READING) {}

WelcomePage::~WelcomePage() = default;

BOOL WelcomePage::OnInitDialog() {
  WizardPage::OnInitDialog();
  StartHubAnimation();
  return TRUE;
}

void WelcomePage::StartHubAnimation() {
  g_hPicture = ::GetDlgItem(m_hWnd, IDC_WELCOME_PICTURE);
  for (int i = 0; i < kHubs; ++i) g_hHubs[i] = ::GetDlgItem(m_hWnd, IDC_WELCOME_HUB_1 + i);

  // The guard is needed because the hub positions are shifted in place: a second pass would add
  // the picture's offset to them again.
  if (g_bHubsPlaced == 0) {
    g_bHubsPlaced = 1;
    RECT picture = {0, 0, 0, 0};
    if (g_hPicture != nullptr) {
      ::GetWindowRect(g_hPicture, &picture);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&picture), 2);
    }
    g_nPictureX = picture.left;
    g_nPictureY = picture.top;
    g_nPictureWidth = picture.right - picture.left;
    g_nPictureHeight = picture.bottom - picture.top;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Keep the right margin at least as wide as the top margin.
    LONG rightmost = client.right - g_nPictureY - g_nPictureWidth;
    // Example: a client width of 400, a top margin of 20 and a picture width of 200 give 180, so a
    // picture at x 190 moves to 180 and its right margin becomes 400 - 180 - 200 = 20.
    if (g_nPictureX > rightmost) {
      g_nPictureX = rightmost;
      ::MoveWindow(g_hPicture, g_nPictureX, g_nPictureY, g_nPictureWidth, g_nPictureHeight, TRUE);
    }
    for (POINT& hub : g_hubPositions) {
      hub.x += g_nPictureX;
      hub.y += g_nPictureY;
    }
    HINSTANCE instance = g_hInstance != nullptr ? g_hInstance : AfxGetResourceHandle();
    for (DWORD i = 0; i < kFrames; ++i) {
      g_hHubFrames[i] = ::LoadBitmapA(instance, MAKEINTRESOURCEA(kHubFrameIds[i]));
    }
  }

  for (int i = 0; i < kHubs; ++i) {
    ::MoveWindow(g_hHubs[i], g_hubPositions[i].x, g_hubPositions[i].y, kHubSize, kHubSize, TRUE);
  }
  g_nHubTimer = SetTimer(g_nHubTimer, kFrameInterval, nullptr);
}

void WelcomePage::StepHubAnimation() {
  for (int i = 0; i < kHubs; ++i) {
    // All hubs share the counter, which grows by 5 per tick, or 1 frame modulo 4. From 0 the hubs
    // show frames 2, 3, 0, 1, and on the next tick 3, 0, 1, 2, so each moves one frame while the
    // offsets between them stay fixed.
    g_nHubFrame += kFrameAdvance[i];
    ::SendMessageA(g_hHubs[i], STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(g_hHubFrames[g_nHubFrame % kFrames]));
  }
}

void WelcomePage::OnTimer(UINT_PTR nIDEvent) {
  StepHubAnimation();
  WizardPage::OnTimer(nIDEvent);
}
