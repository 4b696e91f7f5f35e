#include "shellutil/size_text.h"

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

// The general number format (15 significant digits, no trailing zeros, no
// point for whole numbers) written directly: every value shown here is a
// whole number or a whole number of tenths far below 10^15, so integer
// arithmetic gives exactly those digits. It keeps the shipped installer
// free of the floating-point formatting code of the C++ library.
std::u16string WholeText(double x) { return IntToText(static_cast<std::int64_t>(x)); }

std::u16string TenthsText(double tenths) {
  const auto k = static_cast<std::int64_t>(tenths);
  std::u16string text = IntToText(k / 10);
  if (k % 10 != 0) text += UserDecimalSeparator() + IntToText(k % 10);
  return text;
}

// Whole above 100, one decimal up to and including 100.
std::u16string ScaledText(double x) {
  if (x > 100) return WholeText(RoundHalfEven(x));
  return TenthsText(RoundHalfEven(x * 10));
}

}  // namespace

std::u16string SizeToText(std::int64_t Size) {
  const double size = static_cast<double>(Size);
  if (Size < kKilo) return IntToText(Size) + u" Bytes";
  if (Size < kMega) return WholeText(RoundHalfEven(size / 1024)) + u" KB";
  if (Size < kGiga) return ScaledText(size / 1024 / 1024) + u" MB";
  return ScaledText(size / 1024 / 1024 / 1024) + u" GB";
}

}  // namespace stp
