/*
 * Turns image resources of the running module into GDI bitmaps that a TImage can take ownership
 * of. LoadPictureResource finds the raw RCDATA bytes, decodes the first frame through WIC,
 * converts it to 32-bit BGR and copies the rows into a top-down DIB section. LoadBitmapResource
 * loads a BITMAP resource directly as a DIB section. Both throw on failure, naming the API and the
 * resource.
 */
#include "setup/ui/picture.h"

#include <wincodec.h>

#include "common/errors.h"
#include "common/text.h"
#include "shellutil/win_owned.h"

namespace stp::ui {

namespace {

// The bytes of an RCDATA resource of this module; resources stay mapped for
// the life of the module, so the span needs no owner.
std::pair<const BYTE*, DWORD> FindRcData(const wchar_t* name) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC info = ::FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) ThrowLastError(u"FindResourceW", FromWide(name));
  HGLOBAL data = ::LoadResource(module, info);
  if (!data) ThrowLastError(u"LoadResource", FromWide(name));
  return {static_cast<const BYTE*>(::LockResource(data)), ::SizeofResource(module, info)};
}

}  // namespace

OwnedBitmap LoadPictureResource(const wchar_t* name) {
  auto [bytes, size] = FindRcData(name);

  ComPtr<IWICImagingFactory> factory;
  // COM must already be initialised on the calling thread; otherwise this call fails and throws.
  ThrowIfFailed(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, factory.PutVoid()),
                u"CoCreateInstance(WICImagingFactory)");
  ComPtr<IWICStream> stream;
  ThrowIfFailed(factory->CreateStream(reinterpret_cast<IWICStream**>(stream.PutVoid())),
                u"IWICImagingFactory::CreateStream");
  // The stream reads the resource bytes where they are; the API only takes a non-const pointer,
  // hence the cast.
  ThrowIfFailed(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), size),
                u"IWICStream::InitializeFromMemory");
  ComPtr<IWICBitmapDecoder> decoder;
  ThrowIfFailed(
      factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                       reinterpret_cast<IWICBitmapDecoder**>(decoder.PutVoid())),
      u"IWICImagingFactory::CreateDecoderFromStream");
  ComPtr<IWICBitmapFrameDecode> frame;
  // Only frame 0 is decoded, so later frames of a multi-frame image are ignored.
  ThrowIfFailed(decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.PutVoid())),
                u"IWICBitmapDecoder::GetFrame");
  ComPtr<IWICBitmapSource> bgr;
  // Converting to 32bpp BGR gives four bytes per pixel whatever the source format, which matches
  // the 32-bit DIB below and the stride of width * 4.
  ThrowIfFailed(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.Get(),
                                         reinterpret_cast<IWICBitmapSource**>(bgr.PutVoid())),
                u"WICConvertBitmapSource");
  UINT width = 0, height = 0;
  ThrowIfFailed(bgr->GetSize(&width, &height), u"IWICBitmapSource::GetSize");

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = static_cast<LONG>(width);
  bmi.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC delivers rows
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  OwnedBitmap bitmap(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap) ThrowLastError(u"CreateDIBSection", FromWide(name));
  // A 120-pixel-wide image gives 480-byte rows; 32-bit rows are already DWORD-aligned, so the DIB
  // has no row padding and the buffer is stride * height.
  const UINT stride = width * 4;
  ThrowIfFailed(bgr->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)),
                u"IWICBitmapSource::CopyPixels");
  return bitmap;
}

OwnedBitmap LoadBitmapResource(const wchar_t* name) {
  OwnedBitmap bitmap(static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap) ThrowLastError(u"LoadImageW", FromWide(name));
  return bitmap;
}

}  // namespace stp::ui
