#include "shellutil/size_text.h"

#include <charconv>
#include <cmath>

#include "common/text.h"

namespace stp {

#ifdef _WIN32
// decimal_separator_win.cpp: the user's separator from the locale settings.
std::u16string UserDecimalSeparator();
#else
static std::u16string UserDecimalSeparator() { return u"."; }
#endif

namespace {

constexpr std::int64_t kKilo = 1024;
constexpr std::int64_t kMega = kKilo * 1024;
constexpr std::int64_t kGiga = kMega * 1024;

// Nearest whole number, halves to the even neighbour, independent of the
// floating-point environment's rounding mode.
double RoundHalfEven(double x) {
  const double lower = std::floor(x);
  const double diff = x - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// General format with 15 significant digits: no trailing zeros, no point
// for whole numbers, no thousands separator.
std::u16string GeneralText(double x) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  const std::string_view digits(buffer, result.ptr - buffer);
  const auto point = digits.find('.');
  if (point == std::string_view::npos) return Widen(digits);
  return Widen(digits.substr(0, point)) + UserDecimalSeparator() + Widen(digits.substr(point + 1));
}

// Whole above 100, one decimal up to and including 100.
std::u16string ScaledText(double x) {
  if (x > 100) return GeneralText(RoundHalfEven(x));
  return GeneralText(RoundHalfEven(x * 10) * 0.1);
}

}  // namespace

std::u16string SizeToText(std::int64_t Size) {
  const double size = static_cast<double>(Size);
  if (Size < kKilo) return IntToText(Size) + u" Bytes";
  if (Size < kMega) return GeneralText(RoundHalfEven(size / 1024)) + u" KB";
  if (Size < kGiga) return ScaledText(size / 1024 / 1024) + u" MB";
  return ScaledText(size / 1024 / 1024 / 1024) + u" GB";
}

}  // namespace stp
