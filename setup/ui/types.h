// Small value types shared by the controls: places, alignment, colours and
// fonts as the form tables describe them (pixels at 96 dpi).
#pragma once

#include <windows.h>

#include <string>

#include "setup/ui/handles.h"

namespace stp::ui {

struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// How a control follows its parent's client area. Aligned controls of one
// kind stack in creation order; hidden ones take no place.
enum class TAlign { alNone, alTop, alLeft, alRight };

// A colour that is either a fixed RGB value or a system colour index, so the
// button face follows the user's scheme.
struct TColor {
  static TColor Rgb(COLORREF c) { return TColor{false, static_cast<int>(c)}; }
  static TColor System(int index) { return TColor{true, index}; }
  COLORREF Value() const { return system ? ::GetSysColor(value) : static_cast<COLORREF>(value); }
  bool system = false;
  int value = 0;
};

inline const TColor clWhite = TColor::Rgb(RGB(255, 255, 255));
inline const TColor clBlack = TColor::Rgb(RGB(0, 0, 0));
inline const TColor clCream = TColor::Rgb(RGB(255, 251, 240));
inline const TColor clBtnFace = TColor::System(COLOR_BTNFACE);
inline const TColor clWindow = TColor::System(COLOR_WINDOW);
inline const TColor clWindowText = TColor::System(COLOR_WINDOWTEXT);

// A GDI font made from a face name and a character height in pixels
// (negative LOGFONT height: the cell height without internal leading).
class TFont {
 public:
  TFont(const std::u16string& face, int charHeightPx, bool bold);
  HFONT Handle() const { return font_.Get(); }

 private:
  OwnedFont font_;
};

// Character height in pixels of a point size at 96 dpi, as the form tables
// give their fonts ("Tahoma" 8 pt is 11 px).
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace stp::ui
