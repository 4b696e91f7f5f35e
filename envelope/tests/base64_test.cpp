// The lenient Base64 decoder, the standard encoder and the character
// conversions underneath them.
#include "envelope/base64.h"

#include <gtest/gtest.h>

#include "envelope/ansi.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

std::string Decode(const std::string& chars) {
  std::vector<std::uint8_t> out(chars.size() / 4 * 3 + 1, 0xEE);
  const std::size_t n = DecodeBase64(chars.data(), chars.size(), out.data());
  EXPECT_LE(n, chars.size() / 4 * 3);
  EXPECT_EQ(out[chars.size() / 4 * 3], 0xEE) << "wrote past the promised size";
  return test::Hex(out.data(), n);
}

TEST(DecodeBase64, Table) {
  struct Row {
    std::string in;
    std::string hex;
  };
  const Row kRows[] = {
      {"", ""},
      {"Q", ""},  // one to three characters: no whole group
      {"QUJ", ""},
      {"QUJD", "414243"},
      {"QUJDRA=", "414243"},  // seven characters: only the first group
      {"QQ==", "41"},
      {"QQ=x", "41"},  // third "=": one byte whatever the fourth
      {"QQ=/", "41"},
      {"QUI=", "4142"},      // fourth alone "=": two bytes
      {"QQ==QQ==", "4141"},  // padded groups in the middle decode too
      {"QUI=QUJD", "4142414243"},
      {"=AAA", "fc0000"},  // "=" is 255, ORed in: 255 << 2 = 0x3fc
      {"A=AA", "0ff000"},  // 255 >> 4 = 0x0f, 255 << 4 = 0xff0
      {"AA=A", "00"},
      {"AB/=", "001f"},
      {"====", "ff"},            // (255 << 2) | (255 >> 4), low eight bits
      {" QUJ", "010509"},        // a space is not skipped: it takes a place
      {"QU\nD", "414003"},       // nor is a line break; both count as 0
      {"\xff\x80-.", "000000"},  // any other byte counts as 0 as well
      {"Zm9vYmFy", "666f6f626172"},
  };
  for (const Row& r : kRows) EXPECT_EQ(Decode(r.in), r.hex) << "input \"" << r.in << "\"";
}

TEST(DecodeBase64Text, BytesPairUpLowByteFirst) {
  EXPECT_EQ(DecodeBase64Text(u"QUJDRA=="), u"\x4241\x4443");
  EXPECT_EQ(DecodeBase64Text(u"QUJD"), u"\x4241");  // three bytes: the odd one is dropped
  EXPECT_EQ(DecodeBase64Text(u"QQ=="), u"");
  EXPECT_EQ(DecodeBase64Text(u"AAAA"), std::u16string(1, u'\0'));
  EXPECT_EQ(DecodeBase64Text(u""), u"");
}

TEST(DecodeBase64Text, OutputIsSizedFromTheConvertedCharacters) {
  // Eight CJK characters: one byte each where there is no ANSI code page,
  // two each under a double-byte code page such as 936.
  const std::u16string text(8, u'\x4e2d');
  const std::size_t bytes = TextToAnsi(text).size();
  EXPECT_EQ(DecodeBase64Bytes(text).size(), bytes / 4 * 3);
}

TEST(EncodeBase64, Rfc4648VectorsAndRoundTrip) {
  const std::pair<std::string, std::string> kRows[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : kRows) {
    EXPECT_EQ(EncodeBase64(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()),
              encoded);
  }
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 70; ++n) {
    const auto data = test::RandomBytes(rng, n);
    const std::string chars = EncodeBase64(data.data(), data.size());
    std::vector<std::uint8_t> back(chars.size() / 4 * 3);
    back.resize(DecodeBase64(chars.data(), chars.size(), back.data()));
    EXPECT_EQ(back, data);
  }
}

TEST(AnsiConversion, AsciiIsItsOwnCode) {
  std::u16string text;
  std::string bytes;
  for (int c = 0; c < 0x80; ++c) {
    text += static_cast<char16_t>(c);
    bytes += static_cast<char>(c);
  }
  EXPECT_EQ(TextToAnsi(text), bytes);
  EXPECT_EQ(AnsiToText(bytes), text);
}

TEST(AnsiConversion, BeyondAscii) {
#ifdef _WIN32
  // The test rig runs Windows programs with code page 936.
  EXPECT_EQ(TextToAnsi(u"\x4e2d"), "\xd6\xd0");
  EXPECT_EQ(AnsiToText("\xd6\xd0"), u"\x4e2d");
#else
  // No code page: bytes and U+0000-U+00FF stand for each other.
  EXPECT_EQ(TextToAnsi(u"\x00e9\x00ff"), "\xe9\xff");
  EXPECT_EQ(AnsiToText("\xe9\xff"), u"\x00e9\x00ff");
  EXPECT_EQ(TextToAnsi(u"\x0100\x4e2d"), "??");
#endif
}

}  // namespace
}  // namespace stp
