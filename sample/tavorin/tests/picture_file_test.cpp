/*
 * Draws a stroke on a small canvas, saves it as PNG and as BMP in the temporary folder, and reads
 * pixels back through a separate WIC decode. Also checks that FormatOfFileName follows the
 * extension. The fixture initialises COM for each test because SavePicture needs it.
 */
#include "sample/tavorin/picture_file.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <wincodec.h>

#include "common/text.h"
#include "sample/tavorin/canvas.h"
#include "shellutil/win_owned.h"

namespace tavorin {
namespace {

using stp::ComPtr;

// The colour of one pixel of a picture file, decoded independently of the
// saving code's pixel path.
COLORREF PixelOfFile(const std::u16string& file, UINT x, UINT y) {
  ComPtr<IWICImagingFactory> factory;
  EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                              CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                              factory.PutVoid()));
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_HRESULT_SUCCEEDED(factory->CreateDecoderFromFilename(
      stp::AsWide(file), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
      reinterpret_cast<IWICBitmapDecoder**>(decoder.PutVoid())));
  // Without a decoder, CLR_INVALID is returned so the comparison fails instead of using a null
  // pointer.
  if (!decoder) return CLR_INVALID;
  ComPtr<IWICBitmapFrameDecode> frame;
  decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.PutVoid()));
  ComPtr<IWICBitmapSource> bgr;
  ::WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(),
                           reinterpret_cast<IWICBitmapSource**>(bgr.PutVoid()));
  // A one-pixel rectangle with a 3-byte stride; the bytes arrive in blue, green, red order and are
  // reversed into RGB below.
  WICRect one{static_cast<INT>(x), static_cast<INT>(y), 1, 1};
  BYTE pixel[3] = {};
  EXPECT_HRESULT_SUCCEEDED(bgr->CopyPixels(&one, 3, 3, pixel));
  return RGB(pixel[2], pixel[1], pixel[0]);
}

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  void TearDown() override { ::CoUninitialize(); }
};

TEST_F(PictureFile, SavesWhatWasDrawnAsPngAndBmp) {
  TCanvas canvas(64, 48);
  const COLORREF red = RGB(217, 91, 67);
  canvas.Line({5, 10}, {50, 10}, red, 3);
  // Checking the canvas first tells a drawing problem apart from a saving problem.
  ASSERT_EQ(canvas.Pixel(20, 10), red);
  ASSERT_EQ(canvas.Pixel(20, 30), RGB(255, 255, 255));

  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  for (const char16_t* name : {u"tavorin_test.png", u"tavorin_test.bmp"}) {
    const std::u16string file = stp::FromWide(temp) + name;
    SCOPED_TRACE(stp::ToUtf8(file));
    // The format comes from the name, so the loop exercises both encoders.
    SavePicture(canvas.Bitmap(), file, FormatOfFileName(file));
    EXPECT_EQ(PixelOfFile(file, 20, 10), red);
    EXPECT_EQ(PixelOfFile(file, 50, 10), red);  // the stroke's last point is drawn too
    EXPECT_EQ(PixelOfFile(file, 20, 30), RGB(255, 255, 255));
    // (63,47) is the bottom-right corner of the 64×48 canvas, far from the stroke.
    EXPECT_EQ(PixelOfFile(file, 63, 47), RGB(255, 255, 255));
    ::DeleteFileW(stp::AsWide(file));
  }
}

TEST(PictureFormat, FollowsTheExtension) {
  EXPECT_EQ(FormatOfFileName(u"a.png"), TPictureFormat::pfPng);
  EXPECT_EQ(FormatOfFileName(u"C:\\x\\A.PNG"), TPictureFormat::pfPng);
  EXPECT_EQ(FormatOfFileName(u"a.bmp"), TPictureFormat::pfBmp);
  // A dot in a folder name does not make a PNG.
  EXPECT_EQ(FormatOfFileName(u"C:\\x.png\\picture"), TPictureFormat::pfBmp);
}

}  // namespace
}  // namespace tavorin
