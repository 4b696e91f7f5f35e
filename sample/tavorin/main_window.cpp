/*
 * Runs the editor's single window: a 640×480 client area showing a TCanvas, with File, Colour and
 * Pen menus. WindowProcedure ties the window to its TMainWindow through GWLP_USERDATA and passes
 * messages to Handle. Handle paints the canvas, turns left-button drags into canvas lines and
 * sends menu commands to Command. The selected palette index colour_ and penWidth_ are read when
 * drawing and by CheckMenus, which must run again after either changes so the check marks stay in
 * step.
 */
#include "sample/tavorin/main_window.h"

#include <commdlg.h>

#include "common/errors.h"
#include "common/text.h"
#include "sample/tavorin/picture_file.h"

namespace tavorin {

namespace {

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;

// Pen ids must stay consecutive and in the order of kPenWidths, because Command and CheckMenus
// index it by id - idPenThin. Palette colour i gets id 300 + i.
enum : int {
  idNew = 100,
  idSaveAs,
  idExit,
  idPenThin = 200,
  idPenMedium,
  idPenThick,
  idColourFirst = 300,  // one id a palette colour
};

constexpr int kPenWidths[] = {1, 3, 8};

}  // namespace

TMainWindow::TMainWindow(std::vector<TPaletteColour> palette)
    : canvas_(kCanvasWidth, kCanvasHeight), palette_(std::move(palette)) {}

void TMainWindow::Create(int showCommand) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProcedure;
  wc.hInstance = instance;
  wc.hIcon = ::LoadIconW(instance, L"MAINICON");
  wc.hCursor = ::LoadCursorW(nullptr, IDC_CROSS);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMainWindowClass;
  ::RegisterClassExW(&wc);

  // The client area is sized to the canvas: AdjustWindowRectEx grows 640×480 by the borders, the
  // caption and (TRUE) the menu bar, and the frame can be neither resized nor maximised.
  RECT frame{0, 0, kCanvasWidth, kCanvasHeight};
  const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  ::AdjustWindowRectEx(&frame, style, TRUE, 0);
  // Passing this as the creation parameter lets WindowProcedure bind the object during
  // WM_NCCREATE, before CreateWindowExW returns.
  wnd_ = ::CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, style, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                           nullptr, BuildMenu(), instance, this);
  if (!wnd_) throw stp::EOSError(u"CreateWindowExW failed", ::GetLastError());
  CheckMenus();
  ::ShowWindow(wnd_, showCommand);
  ::UpdateWindow(wnd_);
}

HMENU TMainWindow::BuildMenu() const {
  // The window owns its menu and destroys it with itself.
  HMENU file = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, idNew, L"新建(&N)");
  ::AppendMenuW(file, MF_STRING, idSaveAs, L"另存为(&A)...");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(file, MF_STRING, idExit, L"退出(&X)");
  // Colour item i gets id idColourFirst + i, so the third palette entry is 302 and Command maps it
  // back to index 2.
  HMENU colours = ::CreatePopupMenu();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    ::AppendMenuW(colours, MF_STRING, idColourFirst + i, stp::AsWide(palette_[i].name));
  }
  HMENU pens = ::CreatePopupMenu();
  ::AppendMenuW(pens, MF_STRING, idPenThin, L"细(&1)");
  ::AppendMenuW(pens, MF_STRING, idPenMedium, L"中(&2)");
  ::AppendMenuW(pens, MF_STRING, idPenThick, L"粗(&3)");
  HMENU bar = ::CreateMenu();
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"文件(&F)");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(colours), L"颜色(&C)");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pens), L"画笔(&P)");
  return bar;
}

void TMainWindow::CheckMenus() const {
  HMENU menu = ::GetMenu(wnd_);
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    ::CheckMenuItem(menu, idColourFirst + i, i == colour_ ? MF_CHECKED : MF_UNCHECKED);
  }
  for (int i = 0; i < 3; ++i) {
    ::CheckMenuItem(menu, idPenThin + i, kPenWidths[i] == penWidth_ ? MF_CHECKED : MF_UNCHECKED);
  }
}

LRESULT CALLBACK TMainWindow::WindowProcedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the creation parameter; messages that arrive
  // earlier find no pointer and go to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* self =
        static_cast<TMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->wnd_ = wnd;
    ::SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TMainWindow*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(wnd, msg, wParam, lParam);
  // An stp::EError thrown by any handler, such as a failed save, is shown in a message box instead
  // of leaving the window procedure.
  try {
    return self->Handle(msg, wParam, lParam);
  } catch (const stp::EError& e) {
    ::MessageBoxW(wnd, stp::AsWide(e.Message()), kMainWindowTitle, MB_OK | MB_ICONERROR);
    return 0;
  }
}

LRESULT TMainWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(wnd_, &ps);
      canvas_.Paint(dc);
      ::EndPaint(wnd_, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      drawing_ = true;
      // Casting through short keeps coordinates signed, so while the mouse is captured, positions
      // left of or above the client area stay negative.
      last_ = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::SetCapture(wnd_);
      // Falling through draws a line from the press point to itself, so a click without movement
      // leaves a dot.
      [[fallthrough]];
    case WM_MOUSEMOVE:
      if (drawing_) {
        POINT now{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        canvas_.Line(last_, now, palette_[colour_].colour, penWidth_);
        // Only the stroke's box, grown by the pen width, is repainted. From (10,20) to (30,5) with
        // width 3 this gives left 7, top 2, right 34 and bottom 24; the +1 covers RECT's exclusive
        // right and bottom edges.
        RECT dirty{std::min(last_.x, now.x) - penWidth_, std::min(last_.y, now.y) - penWidth_,
                   std::max(last_.x, now.x) + penWidth_ + 1,
                   std::max(last_.y, now.y) + penWidth_ + 1};
        ::InvalidateRect(wnd_, &dirty, FALSE);
        last_ = now;
      }
      return 0;
    case WM_LBUTTONUP:
    // Losing capture to another window also ends the stroke. drawing_ is cleared before
    // ReleaseCapture, so the WM_CAPTURECHANGED that the call sends finds nothing left to do.
    case WM_CAPTURECHANGED:
      if (drawing_) {
        drawing_ = false;
        if (msg == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(wnd_, msg, wParam, lParam);
  }
}

void TMainWindow::Command(int id) {
  if (id == idNew) {
    canvas_.Clear();
    ::InvalidateRect(wnd_, nullptr, FALSE);
  } else if (id == idSaveAs) {
    SaveAs();
  } else if (id == idExit) {
    ::DestroyWindow(wnd_);
  } else if (id >= idPenThin && id <= idPenThick) {
    penWidth_ = kPenWidths[id - idPenThin];
    CheckMenus();
  } else if (id >= idColourFirst && id < idColourFirst + static_cast<int>(palette_.size())) {
    // Ids past the last palette entry fail the range check and are ignored.
    colour_ = static_cast<std::size_t>(id - idColourFirst);
    CheckMenus();
  }
}

void TMainWindow::SaveAs() {
  wchar_t fileName[MAX_PATH] = L"未命名.png";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = wnd_;
  ofn.lpstrFilter = L"PNG 图片 (*.png)\0*.png\0BMP 图片 (*.bmp)\0*.bmp\0";
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"png";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!::GetSaveFileNameW(&ofn)) return;
  std::u16string name = stp::FromWide(fileName);
  // The chosen filter decides when the name has no known extension.
  TPictureFormat format = FormatOfFileName(name);
  // Filter 2 is BMP. With it, any name not ending in .png or .PNG is saved as BMP, for example
  // "scan.jpg". With the PNG filter, FormatOfFileName decides from the extension alone.
  if (ofn.nFilterIndex == 2 && !name.ends_with(u".png") && !name.ends_with(u".PNG")) {
    format = TPictureFormat::pfBmp;
  }
  SavePicture(canvas_.Bitmap(), name, format);
}

}  // namespace tavorin
