/*
 * Implements the standard controls on top of TControl: each Create fills a TCreateParams with a
 * window class, styles, parent and bounds, hands it to CreateWnd, and only then applies what needs
 * a live window, such as alignment, check state, text limit or progress range. Panels and group
 * boxes paint their own background on WM_ERASEBKGND. The other controls react to what the parent
 * hands back through Command, CtlColor, DrawItem and CaptionChanged.
 */
#include "setup/ui/controls.h"

#include <commctrl.h>

#include "common/text.h"

namespace stp::ui {

namespace {

constexpr wchar_t kPanelClass[] = L"TPanel";

}  // namespace

// --- TPanel ---

void TPanel::Create(const Args& args) {
  // The panel class must be registered before CreateWnd names it; it is served by this layer's
  // window procedure, hence ownClass below.
  RegisterOwnClass(kPanelClass);
  // Set before the window exists, so the very first WM_ERASEBKGND already paints the panel's own
  // colour rather than the parent's.
  SetColor(args.color);
  TCreateParams params;
  params.className = kPanelClass;
  params.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.visible = args.visible;
  params.ownClass = true;
  CreateWnd(params);
  SetAlign(args.align);
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    EraseBackground(reinterpret_cast<HDC>(wParam));
    // Nonzero tells Windows the background is done, so default processing does not paint over it.
    return 1;
  }
  return TControl::WndProc(msg, wParam, lParam);
}

// --- TLabel ---

void TLabel::Create(const Args& args) {
  // Either dimension being zero selects auto-size: width 200 with height 0 still auto-sizes, so a
  // fixed, wrapping label needs both set.
  autoSize_ = args.width == 0 || args.height == 0;
  textColor_ = args.textColor;
  TCreateParams params;
  params.className = WC_STATICW;
  // SS_LEFT wraps words within a fixed width; an auto-sized label stays on one line and is widened
  // to fit its text instead.
  params.style = autoSize_ ? SS_LEFTNOWORDWRAP : SS_LEFT;
  params.parent = args.parent;
  params.bounds = TRect{args.left, args.top, args.width, args.height};
  params.caption = args.caption;
  params.font = args.font;
  CreateWnd(params);
}

HBRUSH TLabel::CtlColor(HDC dc) {
  // The base brush supplies the background; only the text colour is this label's own.
  HBRUSH brush = TControl::CtlColor(dc);
  ::SetTextColor(dc, textColor_.Value());
  return brush;
}

void TLabel::CaptionChanged() {
  // A fixed-size label keeps its bounds, and before CreateWnd there is no window to measure or
  // resize.
  if (!autoSize_ || !Handle()) return;
  std::u16string text = Caption();
  WindowDC dc(Handle());
  const TFont* font = Font();
  // DT_CALCRECT measures with whatever font is selected into the DC, so it must be the label's
  // font; without one, the stock GUI font is used.
  SelectedObject selected(
      dc.Get(), font ? static_cast<HGDIOBJ>(font->Handle()) : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT rc{0, 0, 0, 0};
  // A blank caption still takes the height of one line.
  ::DrawTextW(dc.Get(), text.empty() ? L" " : AsWide(text), -1, &rc,
              DT_CALCRECT | DT_EXPANDTABS | DT_LEFT);
  // The width measured for the placeholder space is dropped, so an empty caption yields a
  // zero-width label that is one line tall.
  if (text.empty()) rc.right = 0;
  ::SetWindowPos(Handle(), nullptr, 0, 0, rc.right, rc.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- TBevel ---

void TBevel::Create(const Args& args) {
  TCreateParams params;
  params.className = WC_STATICW;
  params.style = SS_ETCHEDHORZ;
  params.parent = args.parent;
  params.bounds = args.bounds;
  CreateWnd(params);
  SetAlign(args.align);
}

// --- TImage ---

void TImage::Create(const Args& args) {
  center_ = args.center;
  TCreateParams params;
  params.className = WC_STATICW;
  params.style = SS_OWNERDRAW;
  params.parent = args.parent;
  params.bounds = args.bounds;
  CreateWnd(params);
  SetAlign(args.align);
}

void TImage::SetPicture(OwnedBitmap bitmap) {
  // Invalidating with erase makes DrawItem run again, so the old picture is replaced.
  picture_ = std::move(bitmap);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::DrawItem(const DRAWITEMSTRUCT& item) {
  ::FillRect(item.hDC, &item.rcItem, BackgroundBrush());
  if (!picture_) return;
  BITMAP info{};
  ::GetObjectW(picture_.Get(), sizeof info, &info);
  int x = item.rcItem.left, y = item.rcItem.top;
  if (center_) {
    // An item 100 wide with a 60-wide bitmap gives x = left + 20; a 140-wide bitmap gives left -
    // 20, so it is cut off equally on both sides.
    x += (item.rcItem.right - item.rcItem.left - info.bmWidth) / 2;
    y += (item.rcItem.bottom - item.rcItem.top - info.bmHeight) / 2;
  }
  // BitBlt needs the bitmap selected into a DC, so it goes into a memory DC compatible with the
  // item's DC.
  MemoryDC memory(item.hDC);
  SelectedObject selected(memory.Get(), picture_.Get());
  ::BitBlt(item.hDC, x, y, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
}

// --- TGroupBox ---

void TGroupBox::Create(const Args& args) {
  TCreateParams params;
  params.className = WC_BUTTONW;
  params.style = BS_GROUPBOX | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.caption = args.caption;
  CreateWnd(params);
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    // The button class leaves a group box's inside unpainted.
    EraseBackground(reinterpret_cast<HDC>(wParam));
    return 1;
  }
  return TControl::WndProc(msg, wParam, lParam);
}

// --- TEdit ---

void TEdit::Create(const Args& args) {
  TCreateParams params;
  params.className = WC_EDITW;
  params.style = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
  params.exStyle = WS_EX_CLIENTEDGE;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.caption = args.text;
  CreateWnd(params);
  ::SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);  // 0: as long as the system allows
}

void TEdit::Command(WORD notifyCode) {
  if (notifyCode == EN_CHANGE && OnChange) OnChange();
}

// --- TButton ---

void TButton::Create(const Args& args) {
  TCreateParams params;
  params.className = WC_BUTTONW;
  params.style = BS_PUSHBUTTON | WS_TABSTOP;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.caption = args.caption;
  params.font = args.font;
  CreateWnd(params);
}

void TButton::Command(WORD notifyCode) {
  // BM_CLICK reaches a disabled button too; a user could not press it.
  if (notifyCode == BN_CLICKED && Enabled() && OnClick) OnClick();
}

// --- TCheckBox ---

void TCheckBox::Create(const Args& args) {
  TCreateParams params;
  params.className = WC_BUTTONW;
  params.style = BS_AUTOCHECKBOX | WS_TABSTOP;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.caption = args.caption;
  CreateWnd(params);
  // BM_SETCHECK needs the window, so the initial state is applied after CreateWnd.
  SetChecked(args.checked);
}

bool TCheckBox::Checked() const {
  // Any state other than BST_CHECKED reads as false.
  return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Command(WORD notifyCode) {
  if (notifyCode == BN_CLICKED && Enabled() && OnClick) OnClick();
}

// --- TMemo ---

void TMemo::Create(const Args& args) {
  // Read-only edits ask for static colours; a memo stays white regardless.
  SetColor(clWindow);
  TCreateParams params;
  params.className = WC_EDITW;
  params.style = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
  params.exStyle = WS_EX_CLIENTEDGE;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.font = args.font;
  CreateWnd(params);
}

void TMemo::SetLines(const std::u16string& text) {
  // Multi-line edits break lines only at CR LF.
  std::u16string lines;
  // Reserves one extra character per 16 for inserted CRs: a 160-character text reserves 170; more
  // LFs than that just grow the string.
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\nb" becomes "a\r\nb", "a\r\nb" stays as it is, and a leading LF gets a CR because there
    // is no preceding character.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) lines += u'\r';
    lines += text[i];
  }
  SetCaption(lines);
}

LRESULT TMemo::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETDLGCODE) {
    // A multi-line edit wants every key, Tab included; the licence is only
    // read, so Tab and Enter go on to the window's navigation.
    return DefaultProc(msg, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  }
  return TControl::WndProc(msg, wParam, lParam);
}

// --- TProgressBar ---

void TProgressBar::Create(const Args& args) {
  TCreateParams params;
  params.className = PROGRESS_CLASSW;
  params.parent = args.parent;
  params.bounds = args.bounds;
  params.visible = args.visible;
  CreateWnd(params);
  ::SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(args.min),
                 static_cast<LPARAM>(args.max));
  // Starts the bar at the low end of its range, which shows it empty.
  SetPosition(args.min);
}

int TProgressBar::Position() const {
  return static_cast<int>(::SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

void TProgressBar::SetPosition(int position) {
  ::SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

}  // namespace stp::ui
