/*
 * Encodes bytes as padded Base64 and decodes leniently through a 256-entry value table.
 * DecodeBase64 reads 8-bit characters in whole groups of four. DecodeBase64Bytes first converts
 * UTF-16 text with TextToAnsi, then sizes its buffer from that result. DecodeBase64Text builds on
 * it by pairing the decoded bytes into UTF-16 units.
 */
#include "envelope/base64.h"

#include <array>

#include "envelope/ansi.h"

namespace stp {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A full 256-entry table: every byte has a value, so no input can index
// outside it.
constexpr std::array<std::uint8_t, 256> MakeValues() {
  std::array<std::uint8_t, 256> v{};
  // Every entry starts as kBase64Foreign, and only the 64 alphabet characters and "=" are
  // overwritten below.
  for (auto& x : v) x = kBase64Foreign;
  for (int i = 0; i < 64; ++i)
    v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  v['='] = 255;
  return v;
}

constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

}  // namespace

std::size_t DecodeBase64(const char* Chars, std::size_t Count, std::uint8_t* Output) {
  std::size_t written = 0;
  // Only whole groups are read. With 7 characters, for example, the loop runs once and the last
  // three are ignored.
  for (std::size_t g = 0; g + 4 <= Count; g += 4) {
    const unsigned s1 = kValues[static_cast<unsigned char>(Chars[g])];
    const unsigned s2 = kValues[static_cast<unsigned char>(Chars[g + 1])];
    const unsigned s3 = kValues[static_cast<unsigned char>(Chars[g + 2])];
    const unsigned s4 = kValues[static_cast<unsigned char>(Chars[g + 3])];
    // The casts keep the low 8 bits. For "TWE=", s1=19, s2=22, s3=4 and s4=255 give
    // (19<<2)|(22>>4)=77, then (22<<4)|(4>>2)=353, cast to 97. The group stops there, giving 77
    // and 97.
    Output[written++] = static_cast<std::uint8_t>((s1 << 2) | (s2 >> 4));
    if (s3 == 255) continue;
    Output[written++] = static_cast<std::uint8_t>((s2 << 4) | (s3 >> 2));
    if (s4 == 255) continue;
    Output[written++] = static_cast<std::uint8_t>((s3 << 6) | s4);
  }
  return written;
}

std::vector<std::uint8_t> DecodeBase64Bytes(const std::u16string& Text) {
  // Sized from the converted characters, not from the text: a double-byte
  // code page can turn one character into two bytes.
  const std::string chars = TextToAnsi(Text);
  // Four characters yield at most three bytes, which gives DecodeBase64 the room it needs. The
  // resize then trims the buffer to the count actually written.
  std::vector<std::uint8_t> bytes(chars.size() / 4 * 3);
  bytes.resize(DecodeBase64(chars.data(), chars.size(), bytes.data()));
  return bytes;
}

std::u16string DecodeBase64Text(const std::u16string& Text) {
  const std::vector<std::uint8_t> bytes = DecodeBase64Bytes(Text);
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < out.size(); ++k) {
    // The low byte comes first, so the bytes 0x41 and 0x00 give U+0041.
    out[k] = static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  }
  return out;
}

std::string EncodeBase64(const std::uint8_t* Data, std::size_t Size) {
  std::string out;
  // The reserved size is exact: every started group of three bytes becomes four characters.
  out.reserve((Size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= Size; i += 3) {
    // For "Man" (77, 97, 110), v is 0x4D616E, which splits into the indexes 19, 22, 5 and 46,
    // giving "TWFu".
    const std::uint32_t v = (Data[i] << 16) | (Data[i + 1] << 8) | Data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte fills two characters and gets "==". Two leftover bytes fill three characters
  // and get one "=".
  if (Size - i == 1) {
    const std::uint32_t v = Data[i] << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (Size - i == 2) {
    const std::uint32_t v = (Data[i] << 16) | (Data[i + 1] << 8);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace stp
