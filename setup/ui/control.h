// The base of every control of the UI layer: one child window (or a form)
// owned by one object. A single window procedure maps the window back to its
// object; a parent hands WM_COMMAND, WM_CTLCOLOR* and WM_DRAWITEM of a child
// back to that child, which handles its own notifications.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "setup/ui/handles.h"
#include "setup/ui/types.h"

namespace stp::ui {

class TForm;

class TControl {
 public:
  TControl() = default;
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return wnd_.Get(); }
  // Borrowed: parents outlive their children (declared before them).
  TControl* Parent() const { return parent_; }
  // The form this control lives on (itself for a form).
  TForm* Form();

  // Place in the parent's client area.
  TRect Bounds() const;
  void SetBounds(const TRect& bounds);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // The control's own flag, not whether its parents are shown too.
  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  std::u16string Caption() const;
  // Leaves the window alone when the text is unchanged, so change
  // notifications fire only for real changes.
  void SetCaption(const std::u16string& caption);

  // Borrowed; null means the parent's font.
  const TFont* Font() const;
  void SetFont(const TFont* font);

  // Background colour: the control's own, else its parent's.
  TColor Color() const;
  void SetColor(TColor color);
  HBRUSH BackgroundBrush() const;

  // Moves the control onto another parent, keeping its place and alignment.
  void SetParent(TControl* parent);
  // Lays out the aligned children over the client area.
  void Realign();

  static TControl* FromHandle(HWND wnd);

 protected:
  struct TCreateParams {
    const wchar_t* className = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    TControl* parent = nullptr;
    TRect bounds;
    std::u16string caption;
    const TFont* font = nullptr;
    bool visible = true;
    bool ownClass = false;  // registered by this layer: no subclassing needed
  };
  void CreateWnd(const TCreateParams& params);
  // Registers a window class served by this layer's window procedure.
  static void RegisterOwnClass(const wchar_t* className, HICON icon = nullptr);

  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

  // Notifications the parent hands back to this control.
  virtual void Command(WORD notifyCode);
  // Returns the brush for painting; null leaves it to the window class.
  virtual HBRUSH CtlColor(HDC dc);
  virtual void DrawItem(const DRAWITEMSTRUCT& item);
  virtual void CaptionChanged() {}

  // Fills the client area with the background brush.
  void EraseBackground(HDC dc);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Attach(HWND wnd);
  void Detach();
  void RealignParent();

  OwnedWindow wnd_;
  WNDPROC defaultProc_ = nullptr;
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;  // borrowed, in creation order
  TAlign align_ = TAlign::alNone;
  const TFont* font_ = nullptr;
  bool hasColor_ = false;
  TColor color_;
  OwnedBrush brush_;
};

}  // namespace stp::ui
