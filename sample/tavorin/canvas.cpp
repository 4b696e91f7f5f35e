#include "sample/tavorin/canvas.h"

namespace tavorin {

TCanvas::TCanvas(int width, int height) : width_(width), height_(height) {
  dc_.Reset(::CreateCompatibleDC(nullptr));
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // The bitmap stays selected for the canvas's life; the DC's own
  // one-pixel bitmap goes back in before the DC is deleted.
  initialBitmap_ = ::SelectObject(dc_.Get(), bitmap_.Get());
  Clear();
}

void TCanvas::Clear() {
  RECT all{0, 0, width_, height_};
  ::FillRect(dc_.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

void TCanvas::Line(POINT from, POINT to, COLORREF colour, int width) {
  OwnedPen pen(::CreatePen(PS_SOLID, width, colour));
  HGDIOBJ old = ::SelectObject(dc_.Get(), pen.Get());
  ::MoveToEx(dc_.Get(), from.x, from.y, nullptr);
  ::LineTo(dc_.Get(), to.x, to.y);
  // LineTo leaves out the last pixel; a dot there closes the stroke.
  ::SetPixel(dc_.Get(), to.x, to.y, colour);
  ::SelectObject(dc_.Get(), old);
}

COLORREF TCanvas::Pixel(int x, int y) const {
  ::GdiFlush();
  return ::GetPixel(dc_.Get(), x, y);
}

void TCanvas::Paint(HDC target) const {
  ::BitBlt(target, 0, 0, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

}  // namespace tavorin
