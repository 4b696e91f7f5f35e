// Conversions between UTF-16 text and 8-bit characters where the two meet:
// Base64 text, IVs and the package trailer. On Windows these go through the
// system ANSI code page; elsewhere there is no such code page, and bytes
// 0x00-0xFF stand for U+0000-U+00FF.
#pragma once

#include <string>
#include <string_view>

namespace stp {

// UTF-16 -> 8-bit characters. On Windows a character may become two bytes
// (double-byte code pages) or the code page's default character. Elsewhere
// characters above U+00FF become "?", as Windows does for unmappable ones.
std::string TextToAnsi(std::u16string_view text);

// 8-bit characters -> UTF-16, the inverse direction.
std::u16string AnsiToText(std::string_view bytes);

}  // namespace stp
