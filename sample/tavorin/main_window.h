// The editor's main window (class "TfrmMain", titled with the product
// name): a canvas drawn on with the left mouse button, a Colour menu from
// the palette file, pen widths, New and Save As.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sample/tavorin/canvas.h"
#include "sample/tavorin/palette.h"

namespace tavorin {

inline constexpr wchar_t kMainWindowClass[] = L"TfrmMain";
inline constexpr wchar_t kMainWindowTitle[] = L"青禾绘板";

class TMainWindow {
 public:
  explicit TMainWindow(std::vector<TPaletteColour> palette);
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  void Create(int showCommand);
  HWND Handle() const { return wnd_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  HMENU BuildMenu() const;
  void Command(int id);
  void SaveAs();
  void CheckMenus() const;

  HWND wnd_ = nullptr;  // destroyed by the system when the window closes
  TCanvas canvas_;
  std::vector<TPaletteColour> palette_;
  std::size_t colour_ = 0;
  int penWidth_ = 3;
  bool drawing_ = false;
  POINT last_{};
};

}  // namespace tavorin
