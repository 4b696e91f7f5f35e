// The short text of a byte count shown beside the destination folder
// ("2 KB", "6.6 MB", "4.7 GB").
#pragma once

#include <cstdint>
#include <string>

namespace stp {

// Below 1024 the count in bytes; then KB as a whole number; then MB and GB
// with one decimal up to 100 and whole numbers above. Halves round to even.
// On Windows the decimal separator is the user's, elsewhere ".".
std::u16string SizeToText(std::int64_t Size);

}  // namespace stp
