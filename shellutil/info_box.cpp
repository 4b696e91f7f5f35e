#include "shellutil/info_box.h"

#include <windows.h>

#include <vector>

#include "common/owned.h"
#include "common/text.h"

namespace stp {

namespace {

std::u16string& TitleSetting() {
  static std::u16string title;
  return title;
}

// Visible, enabled top-level windows of this thread other than the owner:
// the box disables only its owner, so the rest are disabled here while it
// is open, as the program's other windows must not take input.
struct TWindowSearch {
  HWND owner;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectOtherWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TWindowSearch*>(data);
  if (window != search->owner && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    search->windows.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> DisableOtherWindows(HWND owner) {
  TWindowSearch search{owner, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectOtherWindow,
                      reinterpret_cast<LPARAM>(&search));
  for (HWND window : search.windows) ::EnableWindow(window, FALSE);
  return search.windows;
}

}  // namespace

void SetApplicationTitle(const std::u16string& Title) { TitleSetting() = Title; }

const std::u16string& ApplicationTitle() { return TitleSetting(); }

void ShowInfoBox(const std::u16string& Message, const std::u16string& Caption) {
  const std::u16string& caption = Caption.empty() ? ApplicationTitle() : Caption;
  const HWND owner = ::GetActiveWindow();
  const std::vector<HWND> disabled = DisableOtherWindows(owner);
  ScopeGuard enableAgain([&] {
    for (HWND window : disabled) {
      if (::IsWindow(window)) ::EnableWindow(window, TRUE);
    }
  });
  ::MessageBoxW(owner, AsWide(Message), AsWide(caption), MB_OK | MB_ICONINFORMATION);
}

}  // namespace stp
