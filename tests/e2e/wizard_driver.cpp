/*
 * Models the setup wizard from outside for tests. The constructor starts the setup program and
 * waits for its main window. The destructor kills the process if it is still running, so a failed
 * check never leaves a wizard open. Pages are told apart by which known heading is visible, and
 * buttons and boxes are found fresh by class, caption or style on every call. Actions are followed
 * by Settle so the wizard can react before the next check.
 */
#include "tests/e2e/wizard_driver.h"

#include <array>

#include "tests/e2e/e2e_config.h"

namespace stp::e2e {

namespace {

// Each page is told by its heading.
constexpr std::array<const char16_t*, 4> kPageHeadings = {
    u"欢迎使用 青禾绘板", u"在安装之前，请阅读许可协议", u"选择安装位置并设置选项", u"安装成功。"};

}  // namespace

// An empty exe means the configured setup program. The window is looked for under the form class
// "TForm1".
TWizard::TWizard(const TEnvironmentChanges& environment, const std::u16string& arguments,
                 const std::u16string& exe)
    : process_(StartProgram(exe.empty() ? Config().setupExe : exe, arguments, environment)) {
  window_ = WaitForTopWindow(process_.id, u"TForm1");
  if (window_) Settle();
}

TWizard::~TWizard() { KillProgram(process_); }

int TWizard::VisiblePage() const {
  int page = 0;
  for (std::size_t i = 0; i < kPageHeadings.size(); ++i) {
    if (Shown(FindControl(window_, u"Static", kPageHeadings[i]))) {
      // A second visible heading means a transition is still under way, so the result is 0. For
      // example, headings 1 and 2 both shown give 0 rather than 2.
      if (page != 0) return 0;
      page = static_cast<int>(i) + 1;
    }
  }
  return page;
}

bool TWizard::WaitForPage(int page) const {
  // Uses WaitUntil's default timeout of 10 s.
  return WaitUntil([&] { return VisiblePage() == page; });
}

HWND TWizard::Button(const std::u16string& caption) const {
  return FindControl(window_, u"Button", caption);
}

HWND TWizard::NextButton() const {
  // Captions are tried in this order. Only a button that is a direct child of the wizard window
  // counts, so a same-captioned button nested deeper is skipped.
  for (const char16_t* caption : {kNextCaption, kAgreeCaption, kInstallCaption, kFinishCaption}) {
    if (HWND button = Button(caption); button && ::GetParent(button) == window_) return button;
  }
  return nullptr;
}

// The folder box is the first single-line Edit control, and the licence text is the first
// multi-line one.
HWND TWizard::FolderBox() const {
  return FindControlIf(window_, [](HWND wnd) {
    return ClassName(wnd) == u"Edit" && !(::GetWindowLongW(wnd, GWL_STYLE) & ES_MULTILINE);
  });
}

HWND TWizard::Licence() const {
  return FindControlIf(window_, [](HWND wnd) {
    return ClassName(wnd) == u"Edit" && (::GetWindowLongW(wnd, GWL_STYLE) & ES_MULTILINE);
  });
}

HWND TWizard::FreeSpaceLabel() const {
  return FindControlIf(window_, [](HWND wnd) {
    return ClassName(wnd) == u"Static" && Text(wnd).starts_with(kFreeSpacePrefix);
  });
}

bool TWizard::Checked(HWND checkBox) const {
  DWORD_PTR state = 0;
  ::SendMessageTimeoutW(checkBox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
  // Only BST_CHECKED counts. An indeterminate state or a failed query reads as unchecked.
  return state == BST_CHECKED;
}

void TWizard::Press(const std::u16string& caption) const {
  Click(Button(caption));
  Settle();
}

void TWizard::TypeFolder(const std::u16string& folder) const {
  SetText(FolderBox(), folder);
  Settle();
}

TPicture TWizard::Screenshot(const std::u16string& name) const {
  // Both the screen and the screenshot folder are prepared before the capture.
  Settle();  // lets the last repaint reach the screen
  TPicture picture = CaptureWindow(window_);
  if (!Config().screenshotDir.empty()) {
    ::CreateDirectoryW(reinterpret_cast<const wchar_t*>(Config().screenshotDir.c_str()), nullptr);
    SavePng(picture, Config().screenshotDir + u"\\" + name + u".png");
  }
  return picture;
}

}  // namespace stp::e2e
