// Pictures from the module's resources, decoded by the platform's own
// imaging codecs (WIC), so the installer needs no image library of its own.
#pragma once

#include <windows.h>

#include "setup/ui/handles.h"

namespace stp::ui {

// Decodes an encoded picture (JPEG, PNG, ...) stored as RCDATA into a
// 24-bit top-down DIB section. COM must be initialised on the thread.
// Throws EOSError when the resource is missing or cannot be decoded.
OwnedBitmap LoadPictureResource(const wchar_t* name);

// Loads a BITMAP resource as a DIB section.
OwnedBitmap LoadBitmapResource(const wchar_t* name);

}  // namespace stp::ui
