// Text helpers shared by every subsystem. Inside the system texts are UTF-16
// code units (std::u16string); conversions happen at the edges only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace stp {

// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 -> UTF-16. Malformed sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);
// Plain ASCII/Latin-1 literal to UTF-16 (each byte one code unit).
std::u16string Widen(std::string_view latin1);

// Decimal text of an integer.
std::u16string IntToText(std::int64_t value);

// Replaces the first "%d" or "%s" in a fixed message text.
std::u16string FormatText1(std::u16string_view pattern, std::u16string_view arg);
std::u16string FormatText2(std::u16string_view pattern, std::u16string_view arg1,
                              std::u16string_view arg2);

#ifdef _WIN32
// wchar_t is UTF-16 on Windows: views convert without copying the meaning.
inline const wchar_t* AsWide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline std::u16string FromWide(const wchar_t* s) {
  return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}
inline std::u16string FromWide(const wchar_t* s, std::size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}
#endif

}  // namespace stp
