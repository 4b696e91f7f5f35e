/*
 * Builds TFont's GDI font from a face name, a pixel character height and a weight; a font that
 * cannot be created throws EOSError carrying the system error code.
 */
#include "setup/ui/types.h"

#include "common/errors.h"
#include "common/text.h"

namespace stp::ui {

TFont::TFont(const std::u16string& face, int charHeightPx, bool bold) {
  LOGFONTW lf{};
  lf.lfHeight = -charHeightPx;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Cut to LF_FACESIZE - 1 characters so the zeroed last slot of lfFaceName keeps the name
  // NUL-terminated.
  std::u16string name = face.substr(0, LF_FACESIZE - 1);
  name.copy(reinterpret_cast<char16_t*>(lf.lfFaceName), name.size());
  font_.Reset(::CreateFontIndirectW(&lf));
  if (!font_) throw EOSError(u"CreateFontIndirectW failed for " + face, ::GetLastError());
}

}  // namespace stp::ui
