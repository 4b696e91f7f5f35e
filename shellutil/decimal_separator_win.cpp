// The user's decimal separator, read on each call so that a change in the
// regional settings shows at once.
#include <windows.h>

#include <string>

#include "common/text.h"

namespace stp {

std::u16string UserDecimalSeparator() {
  wchar_t buffer[8] = {};  // the system allows up to three characters
  const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  if (length <= 1) return u".";
  return FromWide(buffer, static_cast<std::size_t>(length - 1));
}

}  // namespace stp
