// The colours offered in the Colour menu, read from Palettes\Default.txt
// beside the program: one colour a line as "#RRGGBB name"; lines starting
// with ';' and blank lines are skipped.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tavorin {

struct TPaletteColour {
  COLORREF colour;
  std::u16string name;
};

// Lines that are not colours are left out.
std::vector<TPaletteColour> ParsePalette(const std::u16string& text);
// The palette file's colours, or black, red and blue when it is missing or
// holds none.
std::vector<TPaletteColour> LoadPalette(const std::u16string& fileName);

}  // namespace tavorin
