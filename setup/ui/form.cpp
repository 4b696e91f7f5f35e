#include "setup/ui/form.h"

#include "common/errors.h"
#include "common/text.h"
#include "setup/ui/application.h"

namespace stp::ui {

void TForm::Create(const Args& args) {
  HICON icon = args.iconName ? ::LoadIconW(::GetModuleHandleW(nullptr), args.iconName) : nullptr;
  RegisterOwnClass(AsWide(args.className), icon);
  SetColor(args.color);
  TCreateParams params;
  params.className = AsWide(args.className);
  params.style = args.style | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_CONTROLPARENT;
  params.bounds = TRect{CW_USEDEFAULT, CW_USEDEFAULT, args.width, args.height};
  params.caption = args.caption;
  params.font = args.font;
  params.visible = false;
  params.ownClass = true;
  CreateWnd(params);
}

void TForm::SetOuterSize(int width, int height) {
  ::SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnDesktop() {
  TRect b = Bounds();
  int x = (::GetSystemMetrics(SM_CXSCREEN) - b.width) / 2;
  int y = (::GetSystemMetrics(SM_CYSCREEN) - b.height) / 2;
  ::SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  ::ShowWindow(Handle(), SW_SHOW);
  ::UpdateWindow(Handle());
}

void TForm::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() {
  // The main form stays alive until the message loop has ended, so a
  // handler that is still running when the close request arrives can finish
  // with its controls intact.
  if (application_.MainForm() == this) {
    application_.Terminate();
  } else {
    Hide();
  }
}

void TForm::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EError& e) {
    application_.ShowException(e.Message());
  } catch (const std::exception& e) {
    application_.ShowException(FromUtf8(e.what()));
  } catch (...) {
    application_.ShowException(u"Unknown error");
  }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      if (application_.MainForm() == this) application_.Terminate();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
      }
      break;
    case WM_SETFOCUS: {
      // The form itself takes no input: pass the focus to the control that
      // had it, or to the first tab stop.
      HWND target = lastFocus_;
      if (!target || !::IsChild(Handle(), target) || !::IsWindowVisible(target) ||
          !::IsWindowEnabled(target)) {
        target = ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
      }
      if (target) ::SetFocus(target);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // Sent by the dialog manager for Tab and Shift+Tab.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : ::GetNextDlgTabItem(Handle(), ::GetFocus(), wParam != 0);
      if (target) {
        ::SetFocus(target);
        if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
          ::SendMessageW(target, EM_SETSEL, 0, -1);
        }
      }
      return 0;
    }
    case WM_COMMAND:
      // Enter arrives as IDOK from the dialog manager: it clicks the push
      // button that has the focus.
      if (lParam == 0 && LOWORD(wParam) == IDOK) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus) &&
            (::SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
             (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
          ::SendMessageW(focus, BM_CLICK, 0, 0);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return TControl::WndProc(msg, wParam, lParam);
}

}  // namespace stp::ui
