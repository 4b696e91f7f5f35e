/*
 * Captures what the screen shows inside a window's rectangle into a packed top-down BGR buffer,
 * writes such a buffer as a PNG through WIC, and measures how much two captures differ. The
 * capture copies from the screen, not from the window, so anything lying on top of the window
 * appears in the picture. TPicture is the format shared by all three: CaptureWindow strips the
 * DIB's row padding, so SavePng can pass width times three as the stride and DifferentShare can
 * step through pixels three bytes at a time.
 */
#include "tests/e2e/screenshot.h"

#include <wincodec.h>

#include <cstring>

#include "common/text.h"
#include "shellutil/win_owned.h"

namespace stp::e2e {

TPicture CaptureWindow(HWND wnd) {
  RECT rc{};
  ::GetWindowRect(wnd, &rc);
  TPicture picture;
  picture.width = rc.right - rc.left;
  picture.height = rc.bottom - rc.top;
  // A zero-sized rectangle, as left by a failed GetWindowRect, yields a picture without pixels,
  // which DifferentShare rates 1.
  if (picture.width <= 0 || picture.height <= 0) return picture;

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = picture.width;
  // A negative height makes the DIB top-down, so row 0 is the top of the window.
  bmi.bmiHeader.biHeight = -picture.height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, picture.width, picture.height, screen, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  const int rowBytes = picture.width * 3;
  // DIB rows are padded to 4 bytes: width 5 gives 15 bytes a row and a stride of 16.
  const int stride = (rowBytes + 3) & ~3;
  picture.bgr.resize(static_cast<std::size_t>(rowBytes) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.bgr.data() + static_cast<std::size_t>(y) * rowBytes,
                static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(y) * stride,
                rowBytes);
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return picture;
}

void SavePng(const TPicture& picture, const std::u16string& path) {
  ComPtr<IWICImagingFactory> factory;
  ThrowIfFailed(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, factory.PutVoid()),
                u"CoCreateInstance(WICImagingFactory)");
  ComPtr<IWICStream> stream;
  ThrowIfFailed(factory->CreateStream(reinterpret_cast<IWICStream**>(stream.PutVoid())),
                u"CreateStream");
  ThrowIfFailed(stream->InitializeFromFilename(AsWide(path), GENERIC_WRITE),
                u"IWICStream::InitializeFromFilename");
  ComPtr<IWICBitmapEncoder> encoder;
  ThrowIfFailed(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr,
                                       reinterpret_cast<IWICBitmapEncoder**>(encoder.PutVoid())),
                u"CreateEncoder");
  ThrowIfFailed(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), u"Encoder Initialize");
  ComPtr<IWICBitmapFrameEncode> frame;
  IPropertyBag2* options = nullptr;
  ThrowIfFailed(
      encoder->CreateNewFrame(reinterpret_cast<IWICBitmapFrameEncode**>(frame.PutVoid()), &options),
      u"CreateNewFrame");
  // The result is held so the options bag is released before a failure throws.
  HRESULT hr = frame->Initialize(options);
  if (options) options->Release();
  ThrowIfFailed(hr, u"Frame Initialize");
  ThrowIfFailed(frame->SetSize(picture.width, picture.height), u"SetSize");
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  ThrowIfFailed(frame->SetPixelFormat(&format), u"SetPixelFormat");
  // Matches the unpadded rows of bgr.
  const UINT stride = static_cast<UINT>(picture.width) * 3;
  ThrowIfFailed(frame->WritePixels(picture.height, stride, static_cast<UINT>(picture.bgr.size()),
                                   const_cast<BYTE*>(picture.bgr.data())),
                u"WritePixels");
  // The frame must be committed before the encoder.
  ThrowIfFailed(frame->Commit(), u"Frame Commit");
  ThrowIfFailed(encoder->Commit(), u"Encoder Commit");
}

double DifferentShare(const TPicture& a, const TPicture& b) {
  if (a.width != b.width || a.height != b.height || a.bgr.empty()) return 1.0;
  std::size_t different = 0;
  for (std::size_t i = 0; i < a.bgr.size(); i += 3) {
    if (std::memcmp(&a.bgr[i], &b.bgr[i], 3) != 0) ++different;
  }
  // Counts whole pixels: 100 by 50 with 250 differing pixels gives 250 / 5000 = 0.05.
  return static_cast<double>(different) / static_cast<double>(a.bgr.size() / 3);
}

}  // namespace stp::e2e
