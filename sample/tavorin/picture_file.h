// Saving the picture as BMP or PNG through the platform's imaging codecs.
#pragma once

#include <windows.h>

#include <string>

namespace tavorin {

enum class TPictureFormat { pfBmp, pfPng };

// The format a file name asks for by its extension (".png" or else BMP).
TPictureFormat FormatOfFileName(const std::u16string& fileName);

// Writes the bitmap to the file, replacing it. COM must be initialised.
// Throws stp::EOSError on failure.
void SavePicture(HBITMAP bitmap, const std::u16string& fileName, TPictureFormat format);

}  // namespace tavorin
