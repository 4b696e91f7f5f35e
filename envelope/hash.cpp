#include "envelope/hash.h"

#include <algorithm>

namespace stp {

void THash::UpdateStr(const std::u16string& Str) {
  // Fed in slices so a long text never needs a second full-size copy.
  constexpr std::size_t kSliceChars = 256;
  std::uint8_t slice[2 * kSliceChars];
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(kSliceChars, Str.size() - done);
    for (std::size_t i = 0; i < n; ++i) {
      slice[2 * i] = static_cast<std::uint8_t>(Str[done + i] & 0xFF);
      slice[2 * i + 1] = static_cast<std::uint8_t>(Str[done + i] >> 8);
    }
    // Also called for the empty text, so an uninitialised hash still raises.
    Update(slice, 2 * n);
    done += n;
  } while (done < Str.size());
}

}  // namespace stp
