/*
 * Chooses an image format from a file name and writes an HBITMAP to disk through the Windows
 * Imaging Component. SavePicture builds its chain in a fixed order: a WIC bitmap from the HBITMAP,
 * a file stream, an encoder on that stream, and one frame. It then sets the frame's size and pixel
 * format, writes the pixels, and commits the frame and then the encoder. Every failing step throws
 * through ThrowIfFailed with the name of the call.
 */
#include "sample/tavorin/picture_file.h"

#include <wincodec.h>

#include <cwctype>

#include "common/text.h"
#include "shellutil/win_owned.h"

namespace tavorin {

using stp::ComPtr;
using stp::ThrowIfFailed;

TPictureFormat FormatOfFileName(const std::u16string& fileName) {
  auto dot = fileName.rfind(u'.');
  // Only the text after the last dot counts, compared case-insensitively; "C:\x.png\picture"
  // yields ".png\picture", which means BMP.
  if (dot == std::u16string::npos) return TPictureFormat::pfBmp;
  std::u16string ext = fileName.substr(dot);
  for (char16_t& c : ext) c = static_cast<char16_t>(std::towlower(c));
  return ext == u".png" ? TPictureFormat::pfPng : TPictureFormat::pfBmp;
}

void SavePicture(HBITMAP bitmap, const std::u16string& fileName, TPictureFormat format) {
  ComPtr<IWICImagingFactory> factory;
  ThrowIfFailed(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, factory.PutVoid()),
                u"CoCreateInstance(WICImagingFactory)");
  ComPtr<IWICBitmap> source;
  // WICBitmapIgnoreAlpha drops any alpha channel, which matches the 24-bit frame written below.
  ThrowIfFailed(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha,
                                                 reinterpret_cast<IWICBitmap**>(source.PutVoid())),
                u"CreateBitmapFromHBITMAP");
  UINT width = 0, height = 0;
  ThrowIfFailed(source->GetSize(&width, &height), u"IWICBitmap::GetSize");

  ComPtr<IWICStream> stream;
  ThrowIfFailed(factory->CreateStream(reinterpret_cast<IWICStream**>(stream.PutVoid())),
                u"CreateStream");
  ThrowIfFailed(stream->InitializeFromFilename(stp::AsWide(fileName), GENERIC_WRITE),
                u"IWICStream::InitializeFromFilename");
  ComPtr<IWICBitmapEncoder> encoder;
  ThrowIfFailed(
      factory->CreateEncoder(
          format == TPictureFormat::pfPng ? GUID_ContainerFormatPng : GUID_ContainerFormatBmp,
          nullptr, reinterpret_cast<IWICBitmapEncoder**>(encoder.PutVoid())),
      u"CreateEncoder");
  ThrowIfFailed(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache),
                u"IWICBitmapEncoder::Initialize");
  ComPtr<IWICBitmapFrameEncode> frame;
  IPropertyBag2* options = nullptr;
  ThrowIfFailed(
      encoder->CreateNewFrame(reinterpret_cast<IWICBitmapFrameEncode**>(frame.PutVoid()), &options),
      u"CreateNewFrame");
  // The property bag is released whether or not Initialize succeeded, before that result can
  // throw.
  HRESULT hr = frame->Initialize(options);
  if (options) options->Release();
  ThrowIfFailed(hr, u"IWICBitmapFrameEncode::Initialize");
  ThrowIfFailed(frame->SetSize(width, height), u"SetSize");
  WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat24bppBGR;
  ThrowIfFailed(frame->SetPixelFormat(&pixelFormat), u"SetPixelFormat");
  ThrowIfFailed(frame->WriteSource(source.Get(), nullptr), u"WriteSource");
  ThrowIfFailed(frame->Commit(), u"IWICBitmapFrameEncode::Commit");
  // The frame must be committed before the encoder; the file is complete only after the encoder's
  // commit.
  ThrowIfFailed(encoder->Commit(), u"IWICBitmapEncoder::Commit");
}

}  // namespace tavorin
