// Screen captures of a window, saved as PNG through WIC and compared, so a
// test run leaves pictures of what the user saw.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stp::e2e {

struct TPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;  // rows top-down, 3 bytes a pixel, no padding
};

// What the screen shows in the window's rectangle. COM must be initialised
// for SavePng.
TPicture CaptureWindow(HWND wnd);
void SavePng(const TPicture& picture, const std::u16string& path);
// Share of pixels, 0 to 1, that differ between two pictures of one size
// (1 when the sizes differ).
double DifferentShare(const TPicture& a, const TPicture& b);

}  // namespace stp::e2e
