// The drawing surface of the editor: a white 24-bit picture in memory that
// strokes are drawn into with a round pen.
#pragma once

#include <windows.h>

#include "common/owned.h"

namespace tavorin {

template <typename H>
struct GdiTraits {
  static H Empty() { return nullptr; }
  static bool Valid(H h) { return h != nullptr; }
  static void Close(H h) { ::DeleteObject(h); }
};
using OwnedBitmap = stp::Owned<HBITMAP, GdiTraits<HBITMAP>>;
using OwnedPen = stp::Owned<HPEN, GdiTraits<HPEN>>;

struct DcTraits {
  static HDC Empty() { return nullptr; }
  static bool Valid(HDC h) { return h != nullptr; }
  static void Close(HDC h) { ::DeleteDC(h); }
};
using OwnedMemoryDC = stp::Owned<HDC, DcTraits>;

class TCanvas {
 public:
  TCanvas(int width, int height);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Bitmap() const { return bitmap_.Get(); }

  void Clear();
  // A stroke segment from one point to the next in the pen's colour and width.
  void Line(POINT from, POINT to, COLORREF colour, int width);
  // The colour at a point (for tests and the eyedropper-free future).
  COLORREF Pixel(int x, int y) const;
  // Copies the picture onto a window's device context.
  void Paint(HDC target) const;

 private:
  int width_;
  int height_;
  OwnedMemoryDC dc_;
  OwnedBitmap bitmap_;
  HGDIOBJ initialBitmap_ = nullptr;
};

}  // namespace tavorin
