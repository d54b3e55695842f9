/*
 * Gives the copy-engine tests their shared setup: PE images with or without a version resource,
 * host-side helpers for file times and drive C:, and a timer-driven list of steps that act on
 * whichever dialog is in front. SetUp builds a fresh TempMachine, resets the window system, makes
 * the setup containers with two destinations and installs LocateSourceFile as FileEntry's source
 * locator. TearDown undoes this in reverse, clearing the locator before the pages and containers
 * go. Only one Steps runs at a time, reached by the static timer callback through a file-level
 * pointer. RunCopyPage drops the step message the page queued for itself and runs that step
 * directly.
 */
#include "tests/install/install_fixture.h"

#include <sys/stat.h>
#include <utime.h>


#include "app/reading_page.h"
#include "install/copy_page.h"
#include "install/ensure_source_file.h"
#include "platform/framework/window_state.h"
#include "profile/file_entry.h"
#include "res/resource.h"
#include "tests/support/host_files.h"
#include "tests/support/setup_containers.h"

namespace install_test {

// File and product version get the same number. The PE bytes are copied into a std::string so
// tests can hand them straight to PutOnC.
std::string VersionedDll(pe::VersionNumber version) {
  pe::PeOptions options;
  options.fileVersion = version;
  options.productVersion = version;
  std::vector<uint8_t> bytes = pe::BuildPe(options);
  return std::string(bytes.begin(), bytes.end());
}

std::string UnversionedDll() {
  pe::PeOptions options;
  options.withVersion = false;
  std::vector<uint8_t> bytes = pe::BuildPe(options);
  return std::string(bytes.begin(), bytes.end());
}

// Access and modification times are both set to `seconds`. A failing utime records a fatal gtest
// failure, but that only returns from this helper, so the calling test goes on.
void SetHostTime(const std::string& host, long seconds) {
  struct utimbuf times{seconds, seconds};
  ASSERT_EQ(utime(host.c_str(), &times), 0) << host;
}

// Returns -1 when stat fails, for example when the file is missing, so a test can compare the
// result with a time it set without checking first that the file exists.
long HostTime(const std::string& host) {
  struct stat st{};
  if (stat(host.c_str(), &st) != 0) return -1;
  return static_cast<long>(st.st_mtim.tv_sec);
}

namespace {

// The one Steps whose timer is live. Tick is static and reaches the steps only through this
// pointer.
Steps* g_running = nullptr;

}  // namespace

// Stop does nothing unless this instance is the running one, so destroying an unstarted or
// replaced Steps leaves another's timer alone.
Steps::~Steps() { Stop(); }

Steps& Steps::Then(std::function<bool()> step) {
  m_steps.push_back(std::move(step));
  return *this;
}

// A Steps that is already running is stopped first, even when this list turns out to be empty.
// m_next is reset so the same list can be started again. An empty list sets no timer. The timer
// has no window, so its ticks are delivered by any message loop on this thread.
void Steps::Start(UINT intervalMs) {
  if (g_running) g_running->Stop();
  m_next = 0;
  if (m_steps.empty()) return;
  g_running = this;
  m_timer = SetTimer(nullptr, 0, intervalMs, &Steps::Tick);
}

void Steps::Stop() {
  if (g_running != this) return;
  KillTimer(nullptr, m_timer);
  g_running = nullptr;
}

void CALLBACK Steps::Tick(HWND, UINT, UINT_PTR, DWORD) {
  Steps* steps = g_running;
  // A step that opens a loop of its own sees the following ticks come in it; they wait.
  if (!steps || steps->m_busy || steps->Done()) return;
  steps->m_busy = true;
  // m_busy is set around the step so that ticks delivered by a nested loop inside it return early
  // instead of calling the step again.
  bool done = steps->m_steps[steps->m_next]();
  steps->m_busy = false;
  // A step that returns false stays at m_next and is tried again on the next tick. Example: with 3
  // steps, the third returning true makes m_next 3, which equals size(), so the timer is killed.
  if (done && ++steps->m_next == steps->m_steps.size()) steps->Stop();
}

std::string TextOf(HWND hwnd) {
  // The buffer starts zeroed, so a failed GetWindowTextA still yields "". Longer text is cut to
  // 1023 characters.
  char text[1024] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

std::string ForegroundCaption() { return TextOf(GetForegroundWindow()); }

bool Press(const std::string& caption, int id) {
  HWND window = GetForegroundWindow();
  if (!window || TextOf(window) != caption) return false;
  HWND button = GetDlgItem(window, id);
  if (!button) return false;
  // The click is posted, not sent, so the step returns at once. The dialog handles the click later
  // from its own loop, which may be a modal loop that the next steps then run in.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

bool Type(const std::string& caption, int id, const std::string& text) {
  HWND window = GetForegroundWindow();
  if (!window || TextOf(window) != caption || !GetDlgItem(window, id)) return false;
  // Unlike Press, the new text is set synchronously, so a later step sees it straight away.
  SetDlgItemTextA(window, id, text.c_str());
  return true;
}

void InstallFixture::SetUp() {
  m_machine = std::make_unique<TempMachine>();
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
  platform::ClearRecordedBeeps();
  m_app = std::make_unique<SetupApp>();
  // AfxWinInit runs only after the application object exists, and before the containers are made
  // on it.
  ASSERT_TRUE(AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
  test_support::MakeSetupContainers(*m_app, "C:\\SETUP\\DISK01\\_QUENDEL.INI", "C:\\SETUP\\DISK01\\");
  m_app->m_pDestinations->SetNameAndParent(0, "\\VARNOK", -1);
  m_app->m_pDestinations->SetPath(0, "C:\\VARNOK");
  // Destination 1 is named relative to parent 0. ResolveDestinations turns it into C:\VARNOK\BIN.
  m_app->m_pDestinations->SetNameAndParent(1, "BIN", 0);
  m_app->m_pDestinations->ResolveDestinations();
  FileEntry::s_pfnLocateSource = &LocateSourceFile;
}

void InstallFixture::TearDown() {
  FileEntry::s_pfnLocateSource = nullptr;
  DeleteAllPages();
  m_page = nullptr;
  test_support::FreeSetupContainers(*m_app);
  m_app.reset();
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
  m_machine.reset();
}

// Works by difference. Capacity is first set to 1 GiB and the free space read back. Used space is
// 1 GiB minus the free bytes, where free bytes are freeClusters × perCluster × perSector. The
// final capacity is used space plus `bytes`. Example: 10 MB held and bytes = 0 gives a capacity of
// exactly 10 MB, with nothing free.
void InstallFixture::LeaveFreeOnC(uint64_t bytes) const {
  const uint64_t large = uint64_t{1} << 30;
  m_machine->SetCapacityOfC(large);
  DWORD perCluster = 0, perSector = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &perCluster, &perSector, &freeClusters, &clusters));
  m_machine->SetCapacityOfC(large - uint64_t{freeClusters} * perCluster * perSector + bytes);
}

void InstallFixture::PutOnC(const std::string& relative, const std::string& bytes) const {
  test_support::WriteHost(OnC(relative), bytes);
}

std::string InstallFixture::GetOnC(const std::string& relative) const {
  return test_support::ReadHost(OnC(relative));
}

bool InstallFixture::HasOnC(const std::string& relative) const { return test_support::HostExists(OnC(relative)); }

std::string InstallFixture::ListOnC(const std::string& relative) const { return test_support::ListHost(OnC(relative)); }

}  // namespace install_test

namespace install_test {

// The script path is set before the page runs, because the reading page reads the script from
// m_pScriptPath.
void InstallFixture::LoadScript(const char* script) {
  *m_app->m_pScriptPath = script;
  (new ReadingPage)->Run();  // the page registry owns it
  // Destination 0 is set again after reading, so it is C:\VARNOK whatever the reading left there,
  // and the other destinations are resolved against it.
  m_app->m_pDestinations->SetPath(0, "C:\\VARNOK");
  m_app->m_pDestinations->ResolveDestinations();
  // The typical setup type is applied last, once the script's groups are known.
  m_app->ApplySetupType(kSetupTypical);
}

PageId InstallFixture::RunCopyPage() {
  m_page = new CopyPage(IDD_REGISTERING);
  EXPECT_TRUE(m_page->CreatePageWindow());
  // The step is run here rather than from the message the page posted itself, so that
  // it does not go on to the next page.
  MSG msg;
  // Removes every WM_WIZARD_STEP the page posted to its own window. If one were left, a later
  // message loop would run the step a second time and go on to the next page.
  while (PeekMessageA(&msg, m_page->m_hWnd, WM_WIZARD_STEP, WM_WIZARD_STEP, PM_REMOVE)) {
  }
  PageId next = 0;
  // MFC throws CException pointers. Catching them here turns a throwing step into a test failure,
  // and Delete frees the exception.
  try {
    next = m_page->Run();
  } catch (CException* e) {
    ADD_FAILURE() << "the step threw " << e->GetRuntimeClass()->m_lpszClassName;
    e->Delete();
  }
  // Once Run returns, no CopyPage may still be registered as the active page.
  EXPECT_EQ(CopyPage::s_pActivePage, nullptr);
  return next;
}

}  // namespace install_test
