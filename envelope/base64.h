// Base64 as the envelope reads and writes it. The decoder is deliberately
// lenient and never fails: it takes the input in groups of four characters,
// skips nothing, and treats "=" as the value 255 that is ORed in like any
// other value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stp {

// Value of a character outside "A-Za-z0-9+/" and "=". It still fills its
// place in a group; as 0 it adds no bits and cannot shorten a group.
constexpr std::uint8_t kBase64Foreign = 0;

// Decodes Count 8-bit characters into Output, which holds at least
// (Count / 4) * 3 bytes; returns the number of bytes written. One to three
// characters after the last whole group are ignored; a group whose third
// value is 255 ("=") gives one byte, one whose fourth alone is 255 gives two,
// and decoding goes on after such a group.
std::size_t DecodeBase64(const char* Chars, std::size_t Count, std::uint8_t* Output);

// The text converted to 8-bit characters (system ANSI code page), decoded.
std::vector<std::uint8_t> DecodeBase64Bytes(const std::u16string& Text);

// The decoded bytes taken in pairs, low byte first; an odd last byte is
// dropped.
std::u16string DecodeBase64Text(const std::u16string& Text);

// Standard Base64 with "=" padding and no line breaks.
std::string EncodeBase64(const std::uint8_t* Data, std::size_t Size);

}  // namespace stp
