// The setup wizard as a user sees it: a started setup.exe with its window,
// pages, buttons and folder box, found by class and caption.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "tests/e2e/screenshot.h"
#include "tests/e2e/win_driver.h"

namespace stp::e2e {

// Texts of the wizard that the tests look for.
inline constexpr char16_t kNextCaption[] = u"下一步";
inline constexpr char16_t kAgreeCaption[] = u"我同意";
inline constexpr char16_t kInstallCaption[] = u"安 装";
inline constexpr char16_t kFinishCaption[] = u"完 成";
inline constexpr char16_t kBackCaption[] = u"上一步";
inline constexpr char16_t kCancelCaption[] = u"取 消";
inline constexpr char16_t kBrowseCaption[] = u"浏览(&S)...";
inline constexpr char16_t kFreeSpacePrefix[] = u"剩余空间:";
inline constexpr char16_t kDesktopBoxCaption[] = u"创建桌面快捷方式";
inline constexpr char16_t kQuickLaunchBoxCaption[] = u"创建快速启动栏快捷方式";
inline constexpr char16_t kWizardCaption[] = u"安装向导 - 青禾绘板";

class TWizard {
 public:
  // Starts setup.exe (or another build of the wizard); Window() is null
  // when no wizard window appeared.
  explicit TWizard(const TEnvironmentChanges& environment = {},
                   const std::u16string& arguments = u"", const std::u16string& exe = u"");
  // Ends a wizard that a failed check left open.
  ~TWizard();
  TWizard(const TWizard&) = delete;
  TWizard& operator=(const TWizard&) = delete;

  const TProcess& Process() const { return process_; }
  HWND Window() const { return window_; }

  // The page (1 to 4) whose heading is shown; 0 when none or several are.
  int VisiblePage() const;
  bool WaitForPage(int page) const;

  HWND Button(const std::u16string& caption) const;
  // The Next button under whichever caption it has now.
  HWND NextButton() const;
  std::u16string NextCaption() const { return Text(NextButton()); }
  HWND FolderBox() const;
  HWND FreeSpaceLabel() const;
  HWND Licence() const;
  bool Checked(HWND checkBox) const;

  // Presses a button found by caption and gives the wizard time to react.
  void Press(const std::u16string& caption) const;
  // Types a folder into the folder box.
  void TypeFolder(const std::u16string& folder) const;

  // Captures the window and saves it as NAME.png in the screenshot folder.
  TPicture Screenshot(const std::u16string& name) const;

  std::optional<DWORD> WaitForExit(DWORD timeoutMs = 15000) const {
    return e2e::WaitForExit(process_, timeoutMs);
  }

 private:
  TProcess process_;
  HWND window_ = nullptr;
};

}  // namespace stp::e2e
