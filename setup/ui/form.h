// A top-level window with its own registered class, holding the controls.
// It gives keyboard focus to its first tab stop, clicks a focused push
// button on Enter and ends the application when it is the main form.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "setup/ui/control.h"

namespace stp::ui {

class TApplication;

class TForm : public TControl {
 public:
  struct Args {
    std::u16string className{};  // the window class, registered on first use
    std::u16string caption{};
    int width = 0;  // outer size
    int height = 0;
    TColor color = clBtnFace;
    const TFont* font = nullptr;        // borrowed default font of the controls
    const wchar_t* iconName = nullptr;  // icon resource of the module
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
  };

  explicit TForm(TApplication& application) : application_(application) {}

  void Create(const Args& args);
  TApplication& Application() { return application_; }

  void SetOuterSize(int width, int height);
  // Places the window in the middle of the primary screen.
  void CenterOnDesktop();
  void Show();
  void Hide();
  // Asks the window to close, as the title-bar close box does.
  void Close();

  // Reports an exception that escaped an event handler of this form.
  void HandleException(std::exception_ptr error);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TApplication& application_;
  HWND lastFocus_ = nullptr;
};

}  // namespace stp::ui
