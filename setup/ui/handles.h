// Owners for the window and GDI handles of the UI layer: one traits type
// per kind, so every handle has exactly one owner and is freed on every path.
#pragma once

#include <windows.h>

#include "common/owned.h"

namespace stp::ui {

struct WindowTraits {
  static HWND Empty() { return nullptr; }
  static bool Valid(HWND h) { return h != nullptr; }
  static void Close(HWND h) { ::DestroyWindow(h); }
};
using OwnedWindow = Owned<HWND, WindowTraits>;

template <typename H>
struct GdiTraits {
  static H Empty() { return nullptr; }
  static bool Valid(H h) { return h != nullptr; }
  static void Close(H h) { ::DeleteObject(h); }
};
using OwnedFont = Owned<HFONT, GdiTraits<HFONT>>;
using OwnedBrush = Owned<HBRUSH, GdiTraits<HBRUSH>>;
using OwnedBitmap = Owned<HBITMAP, GdiTraits<HBITMAP>>;

// A device context taken with GetDC and given back with ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(::GetDC(wnd)) {}
  ~WindowDC() {
    if (dc_) ::ReleaseDC(wnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// A memory device context compatible with another one.
class MemoryDC {
 public:
  explicit MemoryDC(HDC like) : dc_(::CreateCompatibleDC(like)) {}
  ~MemoryDC() {
    if (dc_) ::DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects a GDI object into a DC for one scope.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectedObject() { ::SelectObject(dc_, old_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace stp::ui
