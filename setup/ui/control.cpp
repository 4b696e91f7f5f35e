/*
 * Binds Win32 windows to TControl objects. Each window carries a property pointing at its object,
 * and a single window procedure looks it up and calls the object's virtual WndProc. Windows of
 * classes registered through RegisterOwnClass are attached on WM_NCCREATE from their creation
 * parameter. Windows of system classes are subclassed right after creation, with their old
 * procedure kept in defaultProc_ for DefaultProc. Parents pass command, colour and draw-item
 * notifications back to the child that sent them, and lay out aligned children on WM_SIZE. Fonts
 * and colours come from the parent chain unless a control sets its own.
 */
#include "setup/ui/control.h"

#include <algorithm>
#include <exception>

#include "common/errors.h"
#include "common/text.h"
#include "setup/ui/form.h"

namespace stp::ui {

namespace {

// A window property rather than GWLP_USERDATA: foreign windows never carry
// it, so a message naming one of them is never taken for one of ours.
constexpr wchar_t kControlProp[] = L"StpUiControl";

}  // namespace

TControl::~TControl() {
  // Unlinks in both directions: the parent forgets this control and the children lose their parent
  // pointer. No later Realign, Font or Color lookup then reaches a freed object.
  if (parent_) std::erase(parent_->children_, this);
  for (TControl* child : children_) child->parent_ = nullptr;
  // Detaching first means the window's remaining messages find no control, so no virtual call
  // reaches an object being destroyed. A subclassed control gets its original procedure back.
  Detach();
  wnd_.Reset();
}

TControl* TControl::FromHandle(HWND wnd) {
  // Returns null for windows without the property, such as other classes' windows or windows
  // already detached.
  return wnd ? static_cast<TControl*>(::GetPropW(wnd, kControlProp)) : nullptr;
}

TForm* TControl::Form() {
  // Starts at this control, so a form asked for its Form gets itself.
  for (TControl* c = this; c; c = c->parent_) {
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  }
  return nullptr;
}

void TControl::CreateWnd(const TCreateParams& params) {
  parent_ = params.parent;
  font_ = params.font;
  DWORD style = params.style | (params.visible ? WS_VISIBLE : 0);
  HWND parentWnd = nullptr;
  // The parent's first child gets id 100 and its third gets 102.
  HMENU id = nullptr;
  if (parent_) {
    style |= WS_CHILD;
    parentWnd = parent_->Handle();
    // Ids start above IDOK/IDCANCEL so the dialog keys never hit a control.
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + parent_->children_.size()));
  }
  // For an own class, this is passed as the creation parameter so WindowProcedure can attach on
  // WM_NCCREATE. System classes get null and are attached and subclassed just after.
  HWND wnd = ::CreateWindowExW(params.exStyle, params.className, AsWide(params.caption), style,
                               params.bounds.left, params.bounds.top, params.bounds.width,
                               params.bounds.height, parentWnd, id, ::GetModuleHandleW(nullptr),
                               params.ownClass ? this : nullptr);
  if (!wnd) {
    throw EOSError(u"CreateWindowExW failed for " + FromWide(params.className), ::GetLastError());
  }
  if (!params.ownClass) {
    Attach(wnd);
    defaultProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure)));
  }
  // The child joins the parent's list only after its window exists, so a failed creation leaves
  // the list unchanged.
  if (parent_) parent_->children_.push_back(this);
  if (const TFont* font = Font()) {
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  CaptionChanged();
}

void TControl::RegisterOwnClass(const wchar_t* className, HICON icon) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registration happens once per process: an existing class is reused as it stands, with the icon
  // it was first given.
  if (::GetClassInfoExW(instance, className, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &WindowProcedure;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;  // no class brush: each window erases with its colour
  if (!::RegisterClassExW(&wc)) {
    throw EOSError(u"RegisterClassExW failed for " + FromWide(className), ::GetLastError());
  }
}

void TControl::Attach(HWND wnd) {
  wnd_.Reset(wnd);
  ::SetPropW(wnd, kControlProp, this);
}

void TControl::Detach() {
  HWND wnd = wnd_.Get();
  if (!wnd) return;
  ::RemovePropW(wnd, kControlProp);
  // Only controls subclassed in CreateWnd have a procedure to restore. Own-class windows keep
  // WindowProcedure and fall to DefWindowProcW once the property is gone.
  if (defaultProc_) {
    ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc_));
    defaultProc_ = nullptr;
  }
}

LRESULT CALLBACK TControl::WindowProcedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TControl* control = FromHandle(wnd);
  // WM_NCCREATE is the first message that carries the creation parameter; any message before it
  // goes to DefWindowProcW.
  if (!control && msg == WM_NCCREATE) {
    control = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (control) control->Attach(wnd);
  }
  if (!control) return ::DefWindowProcW(wnd, msg, wParam, lParam);

  LRESULT result = 0;
  // Exceptions must not unwind through the system's frames: an event handler
  // that fails is reported by its form and the message loop goes on.
  try {
    result = control->WndProc(msg, wParam, lParam);
  } catch (...) {
    if (TForm* form = control->Form()) {
      form->HandleException(std::current_exception());
    }
  }
  // WM_NCDESTROY is the window's last message, so the control forgets the handle and stops
  // referring to a window that is gone.
  if (msg == WM_NCDESTROY) {
    WNDPROC original = control->defaultProc_;
    control->Detach();
    control->wnd_.Release();
    // A subclassed control's own class still has to see its last message.
    if (original) result = ::CallWindowProcW(original, wnd, msg, wParam, lParam);
  }
  return result;
}

LRESULT TControl::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answers 0 because WindowProcedure calls the original procedure itself after Detach; calling it
  // here too would deliver WM_NCDESTROY twice.
  if (msg == WM_NCDESTROY && defaultProc_) return 0;  // passed on after detaching
  return defaultProc_ ? ::CallWindowProcW(defaultProc_, Handle(), msg, wParam, lParam)
                      : ::DefWindowProcW(Handle(), msg, wParam, lParam);
}

LRESULT TControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Controls notify their parent with their own handle in lParam, and the parent hands the
      // notification back so each control handles its own. Menu and accelerator commands carry a
      // zero lParam, which maps to null and goes to the default procedure.
      if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
        child->Command(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
        // A null brush from the child leaves the colouring to the default procedure.
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (TControl* child = FromHandle(item->hwndItem); child && child != this) {
        child->DrawItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_SIZE: {
      // The default handling runs first, then the aligned children are laid out in the new client
      // area.
      LRESULT result = DefaultProc(msg, wParam, lParam);
      Realign();
      return result;
    }
    default:
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

void TControl::Command(WORD) {}

// Default reply to the colour messages a parent passes back: the inherited background colour,
// window-text colour, and the matching brush.
HBRUSH TControl::CtlColor(HDC dc) {
  ::SetBkColor(dc, Color().Value());
  ::SetTextColor(dc, clWindowText.Value());
  return BackgroundBrush();
}

void TControl::DrawItem(const DRAWITEMSTRUCT&) {}

void TControl::EraseBackground(HDC dc) {
  RECT rc;
  ::GetClientRect(Handle(), &rc);
  ::FillRect(dc, &rc, BackgroundBrush());
}

TRect TControl::Bounds() const {
  RECT rc{};
  ::GetWindowRect(Handle(), &rc);
  // GetWindowRect gives screen coordinates. Mapping both corners into the parent's client area
  // gives what SetBounds takes: a parent client origin at screen (200,150) and a child at
  // (210,160) give left 10, top 10.
  if (parent_) ::MapWindowPoints(HWND_DESKTOP, parent_->Handle(), reinterpret_cast<POINT*>(&rc), 2);
  return TRect{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

void TControl::SetBounds(const TRect& bounds) {
  ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
  // Only aligned controls move their siblings; a free control stays exactly where it is placed.
  if (align_ != TAlign::alNone) RealignParent();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  RealignParent();
}

void TControl::RealignParent() {
  if (parent_) parent_->Realign();
}

// In a 400×300 client area, a visible alTop child 50 high becomes 400×50 at (0,0). An alLeft child
// 100 wide then gets (0,50) and height 250, and an alRight child 80 wide lands at x 320. Hidden
// children and children of any other alignment are left alone.
void TControl::Realign() {
  if (!Handle()) return;
  RECT client;
  ::GetClientRect(Handle(), &client);
  int top = client.top, bottom = client.bottom, left = client.left, right = client.right;
  // Sizes are clamped to 0 when the aligned children outgrow the client area.
  auto place = [](TControl* c, int x, int y, int w, int h) {
    ::MoveWindow(c->Handle(), x, y, std::max(w, 0), std::max(h, 0), TRUE);
  };
  // Top first, then left and right in what remains, as forms lay them out.
  for (TControl* c : children_) {
    if (c->align_ != TAlign::alTop || !c->Visible()) continue;
    // Each child keeps its current height (top) or width (left and right); only the other
    // dimension is stretched.
    int h = c->Bounds().height;
    place(c, left, top, right - left, h);
    top += h;
  }
  for (TControl* c : children_) {
    if (!c->Visible()) continue;
    int w = c->Bounds().width;
    if (c->align_ == TAlign::alLeft) {
      place(c, left, top, w, bottom - top);
      left += w;
    } else if (c->align_ == TAlign::alRight) {
      place(c, right - w, top, w, bottom - top);
      right -= w;
    }
  }
}

bool TControl::Visible() const {
  return (::GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) {
  // An unchanged state returns early, so no realignment or focus move happens.
  if (Visible() == visible) return;
  HWND focus = ::GetFocus();
  bool hadFocus = !visible && focus && (focus == Handle() || ::IsChild(Handle(), focus));
  ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
  if (align_ != TAlign::alNone) RealignParent();
  // A hidden window keeps the focus and swallows the keyboard: hand it on.
  if (hadFocus) {
    if (TForm* form = Form(); form && form != this) ::SetFocus(form->Handle());
  }
}

bool TControl::Enabled() const { return ::IsWindowEnabled(Handle()) != FALSE; }

void TControl::SetEnabled(bool enabled) {
  if (Enabled() == enabled) return;
  HWND focus = ::GetFocus();
  // The same focus hand-over as in SetVisible, for a disabled window or one holding the focused
  // child.
  bool hadFocus = !enabled && focus && (focus == Handle() || ::IsChild(Handle(), focus));
  ::EnableWindow(Handle(), enabled ? TRUE : FALSE);
  if (hadFocus) {
    if (TForm* form = Form(); form && form != this) ::SetFocus(form->Handle());
  }
}

std::u16string TControl::Caption() const {
  int length = ::GetWindowTextLengthW(Handle());
  // One extra unit for the terminator GetWindowTextW writes. The string is then cut to what was
  // copied, which can be shorter than the reported length.
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
  int copied = ::GetWindowTextW(Handle(), reinterpret_cast<wchar_t*>(text.data()),
                                static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

void TControl::SetCaption(const std::u16string& caption) {
  // Equal text is not sent again, so CaptionChanged runs only on a real change.
  if (Caption() == caption) return;
  ::SetWindowTextW(Handle(), AsWide(caption));
  CaptionChanged();
}

const TFont* TControl::Font() const {
  // A control without its own font uses the nearest ancestor's, and null when no one in the chain
  // has one.
  if (font_) return font_;
  return parent_ ? parent_->Font() : nullptr;
}

void TControl::SetFont(const TFont* font) {
  font_ = font;
  // TRUE asks the control to redraw with the new font.
  if (const TFont* f = Font()) {
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(f->Handle()), TRUE);
  }
  CaptionChanged();
}

TColor TControl::Color() const {
  if (hasColor_) return color_;
  // With no colour set anywhere up the chain, the button-face colour applies.
  return parent_ ? parent_->Color() : clBtnFace;
}

void TControl::SetColor(TColor color) {
  hasColor_ = true;
  color_ = color;
  // System colours have shared brushes that must not be deleted.
  brush_.Reset(color.system ? nullptr : ::CreateSolidBrush(color.Value()));
  // The handle may still be null when the colour is set before the window is created.
  if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH TControl::BackgroundBrush() const {
  if (hasColor_) return color_.system ? ::GetSysColorBrush(color_.value) : brush_.Get();
  return parent_ ? parent_->BackgroundBrush() : ::GetSysColorBrush(COLOR_BTNFACE);
}

void TControl::SetParent(TControl* parent) {
  if (parent == parent_) return;
  // Read while the old parent is still set, so the bounds are in its client coordinates and are
  // reused unchanged under the new parent.
  TRect bounds = Bounds();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->Realign();
  }
  // The new parent must not be null; it is dereferenced below.
  parent_ = parent;
  parent_->children_.push_back(this);
  ::SetParent(Handle(), parent_->Handle());
  ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
  parent_->Realign();
}

}  // namespace stp::ui
