// ShowInfoBox shows a real message box: a watcher thread finds it by its
// caption, reads it and presses OK.
#include "shellutil/info_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "common/text.h"

namespace stp {
namespace {

// Registered once per suite with DefWindowProcW, so the test windows are plain visible top-level
// windows of the test thread.
constexpr wchar_t kWindowClass[] = L"StpInfoBoxTestWindow";

// What the watcher saw while the box was open.
struct TSeenBox {
  // Stays false when the watcher times out; the other fields are only filled once the box is
  // found.
  bool found = false;
  std::u16string text;
  HWND owner = nullptr;
  bool hasOk = false;
  bool hasCancel = false;
  bool ownerEnabled = true;
  bool otherEnabled = true;
};

BOOL CALLBACK CloseDialog(HWND window, LPARAM) {
  wchar_t className[32] = {};
  ::GetClassNameW(window, className, 32);
  // Posting WM_CLOSE to each dialog of the GUI thread ends the modal box, so ShowInfoBox returns
  // and the test fails on found instead of waiting forever.
  if (std::wstring(className) == L"#32770") ::PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Watches for the box from another thread, records what it shows and
// presses OK. If no box with that caption turns up, closes any dialog of
// the GUI thread so the test fails instead of hanging.
void WatchBox(const std::u16string& caption, DWORD guiThread, HWND other, TSeenBox* seen) {
  // Polls every 50 ms for up to 30 seconds, matching the box by dialog class and exact caption.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  HWND box = nullptr;
  while (!box && std::chrono::steady_clock::now() < deadline) {
    box = ::FindWindowW(L"#32770", AsWide(caption));
    if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!box) {
    ::EnumThreadWindows(guiThread, CloseDialog, 0);
    return;
  }
  seen->found = true;
  wchar_t text[512] = {};
  ::GetDlgItemTextW(box, 0xFFFF, text, 512);
  seen->text = FromWide(text);
  seen->owner = ::GetWindow(box, GW_OWNER);
  seen->hasOk = ::GetDlgItem(box, IDOK) != nullptr;
  seen->hasCancel = ::GetDlgItem(box, IDCANCEL) != nullptr;
  // Both states are sampled while the box is still open: the owner is disabled by the box itself,
  // the other window by ShowInfoBox; only afterwards is the IDOK command posted to close it.
  seen->ownerEnabled = ::IsWindowEnabled(seen->owner);
  seen->otherEnabled = ::IsWindowEnabled(other);
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
}

class InfoBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassW(&windowClass);
  }

  // main_ is created last and made active and foreground, then the pump lets activation take
  // effect, so GetActiveWindow returns main_, the owner ShowInfoBox will pick.
  void SetUp() override {
    other_ = MakeWindow(L"其他窗口");
    main_ = MakeWindow(L"安装向导 - 青禾绘板");
    ::SetActiveWindow(main_);
    ::SetForegroundWindow(main_);
    Pump();
    ASSERT_EQ(::GetActiveWindow(), main_);
  }
  void TearDown() override {
    ::DestroyWindow(main_);
    ::DestroyWindow(other_);
    // The title is process-wide, so it is cleared for the next test.
    SetApplicationTitle(u"");
  }

  static HWND MakeWindow(const wchar_t* title) {
    HWND window =
        ::CreateWindowExW(0, kWindowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                          200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
  }
  static void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  TSeenBox Show(const std::u16string& message, const std::u16string& caption,
                const std::u16string& expectedCaption) {
    TSeenBox seen;
    // The watcher needs its own thread because ShowInfoBox blocks this one in the box's modal loop
    // until OK is pressed; join makes the watcher's writes to seen visible before they are read.
    std::thread watcher(WatchBox, expectedCaption, ::GetCurrentThreadId(), other_, &seen);
    ShowInfoBox(message, caption);
    watcher.join();
    return seen;
  }

  HWND main_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(InfoBoxTest, ShowsMessageOwnedByTheActiveWindow) {
  SetApplicationTitle(u"安装向导");
  EXPECT_EQ(ApplicationTitle(), u"安装向导");
  // The watcher searches for shownCaption, so a box with any other caption counts as not found.
  const struct {
    const char16_t* caption;
    const char16_t* shownCaption;
  } cases[] = {
      {u"", u"安装向导"},  // the application title stands in for no caption
      {u"提示", u"提示"},
  };
  for (const auto& c : cases) {
    const std::u16string message = u"提取文件到目标文件夹时发生错误。";
    const TSeenBox seen = Show(message, c.caption, c.shownCaption);
    ASSERT_TRUE(seen.found) << "no box captioned " << ToUtf8(c.shownCaption);
    EXPECT_EQ(seen.text, message);
    EXPECT_EQ(seen.owner, main_);
    EXPECT_TRUE(seen.hasOk);
    EXPECT_FALSE(seen.hasCancel);
    EXPECT_FALSE(seen.ownerEnabled) << "modal to its owner";
    EXPECT_FALSE(seen.otherEnabled) << "the program's other windows are disabled too";
    // After ShowInfoBox returns, both windows it disabled are enabled again.
    EXPECT_TRUE(::IsWindowEnabled(main_));
    EXPECT_TRUE(::IsWindowEnabled(other_)) << "enabled again after the box";
  }
}

// ShowInfoBox collects only enabled windows, so a window disabled beforehand is not among those it
// enables again.
TEST_F(InfoBoxTest, WindowsDisabledBeforeStayDisabled) {
  ::EnableWindow(other_, FALSE);
  const TSeenBox seen = Show(u"消息", u"标题", u"标题");
  ASSERT_TRUE(seen.found);
  EXPECT_FALSE(seen.otherEnabled);
  EXPECT_FALSE(::IsWindowEnabled(other_)) << "a window disabled before is not enabled by the box";
}

}  // namespace
}  // namespace stp
