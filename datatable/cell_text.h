// The text rules of cells: splitting a separated text, escaping the
// separators in converted columns, and reading a cell as integer or boolean.
// All work on UTF-16 code units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stp {

// Splits at every `separator` unit; the scan stops at the first U+0000.
// n separators give n + 1 parts. An empty text, or one that starts with
// U+0000, gives no parts at all (callers decide what an empty text means).
std::vector<std::u16string_view> SplitAtUnit(std::u16string_view text, char16_t separator);

// The stored form of a text written to a converted column: cut at the first
// U+0000, "," -> U+001A, "|" -> U+001B, other control characters -> space
// (TAB, LF and CR stay when keepLineChars).
std::u16string EscapeCellText(std::u16string_view text, bool keepLineChars);
// The inverse for reading: U+001A -> ",", U+001B -> "|".
std::u16string UnescapeCellText(std::u16string_view stored);

// Leading spaces, an optional sign, then decimal digits in the 32-bit range
// or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and up to 8
// significant hex digits taken as a 32-bit pattern. Nothing may follow.
std::optional<std::int32_t> TextToInt32(std::u16string_view text);
// A number (sign, digits, fraction, exponent) is true when not zero;
// otherwise "True"/"False" in any letter case.
std::optional<bool> TextToBool(std::u16string_view text);

}  // namespace stp
