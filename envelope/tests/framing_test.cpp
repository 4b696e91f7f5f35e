// Key setup, IV, 8-bit CFB, string framing and wiping of TBlockCipher,
// checked on a toy block cipher that records what the common code does.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/errors.h"
#include "envelope/base64.h"
#include "envelope/cipher.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

// Not a cipher: a keyed byte mixer, enough to make every output depend on
// the key and on every register byte.
class TToyCipher final : public TBlockCipher {
 public:
  // The block and key limits are fixed per object, so one class can stand in for ciphers of 64-
  // and 128-bit blocks.
  explicit TToyCipher(int blockBits, int maxKeyBits = 256)
      : fBlockBits(blockBits), fMaxKeyBits(maxKeyBits) {}
  ~TToyCipher() override {
    if (fInitialized) Burn();
  }
  int GetMaxKeySize() const override { return fMaxKeyBits; }
  int GetBlockSize() const override { return fBlockBits; }

  // Public so the tests can see what the common code handed to the key schedule.
  std::vector<std::uint8_t> fKey;  // the key bytes the schedule saw
  int fExpandedSize = -1;
  std::string fEvents;  // "E" expand, "W" wipe, in order

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override {
    fEvents += 'E';
    fExpandedSize = Size;
    // Only Size / 8 whole bytes are kept: a 4-bit key leaves none, and a 12-bit key leaves one.
    fKey.assign(Key, Key + Size / 8);
  }
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override {
    const std::size_t b = BlockBytes();
    // Seeding the accumulator from every key byte makes each output byte depend on the key; Out[i]
    // then mixes In[0] through In[i+1], wrapping to In[0] for the last byte.
    std::uint8_t acc = 0x5A;
    for (auto k : fKey) acc = static_cast<std::uint8_t>(acc * 31 + k);
    for (std::size_t i = 0; i < b; ++i) {
      acc = static_cast<std::uint8_t>(acc * 13 + In[(i + 1) % b] + In[i] * 7 + i);
      Out[i] = acc;
    }
  }
  // Zeroes the key bytes but keeps their count, and logs 'W' so the tests can check when wiping
  // happens.
  void WipeKeySchedule() override {
    fEvents += 'W';
    fKey.assign(fKey.size(), 0);
  }

 private:
  int fBlockBits;
  int fMaxKeyBits;
};

// 8-bit CFB written out independently: register, encrypt, take the first
// byte, shift the ciphertext byte in.
std::vector<std::uint8_t> ReferenceCfb8(TBlockCipher& c, const std::uint8_t* iv,
                                        const std::vector<std::uint8_t>& in, bool decrypt) {
  // Block size in bytes: 8 or 16 in these tests.
  const std::size_t b = c.GetBlockSize() / 8;
  std::vector<std::uint8_t> reg(iv, iv + b), out;
  // Sized for the largest block tested, 128 bits.
  std::uint8_t t[16];
  for (std::uint8_t x : in) {
    // The keystream byte is the first byte of the encrypted register.
    c.EncryptECB(reg.data(), t);
    const std::uint8_t y = x ^ t[0];
    out.push_back(y);
    // The register shifts one byte left and always takes in the ciphertext byte: the input when
    // decrypting, the output when encrypting. After B bytes it holds exactly the last B ciphertext
    // bytes.
    reg.erase(reg.begin());
    reg.push_back(decrypt ? x : y);
  }
  return out;
}

// Passes only if f throws ECipherError with exactly this message; returning normally records a
// failure, and any other exception escapes and fails the test.
void ExpectCipherError(const char16_t* text, const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no error raised";
  } catch (const ECipherError& e) {
    EXPECT_EQ(e.Message(), text);
  }
}

// Only the first 36 bytes are set; the tests read at most 16 bytes, starting at kKey or kKey + 8.
const std::uint8_t kKey[64] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                               25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// A 64-bit block uses only the first 8 bytes.
const std::uint8_t kIV[16] = {'I', 'V', ' ', 'b', 'y', 't', 'e', 's',
                              '0', '1', '2', '3', '4', '5', '6', '7'};

class BlockFraming : public ::testing::TestWithParam<int> {
 protected:
  // Block size in bytes taken from the parameter, 8 or 16.
  std::size_t B() const { return static_cast<std::size_t>(GetParam()) / 8; }
};

// The rows show the accepted sizes: positive multiples of 4 up to the 128-bit maximum. Zero,
// negatives, 3, 6 and anything above 128 are rejected.
TEST_P(BlockFraming, KeySizeRules) {
  struct Row {
    int size;
    bool ok;
  };
  // Maximum 128 bits here.
  const Row kRows[] = {{0, false},   {-8, false},  {-4, false},     {3, false},  {6, false},
                       {4, true},    {12, true},   {64, true},      {124, true}, {128, true},
                       {132, false}, {136, false}, {1 << 30, false}};
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.size);
    // A fresh cipher for each row keeps one row's events and state out of the next.
    TToyCipher c(GetParam(), 128);
    if (r.ok) {
      c.Init(kKey, r.size, kIV);
      EXPECT_TRUE(c.Initialized());
      EXPECT_EQ(c.fExpandedSize, r.size);
      EXPECT_EQ(c.fKey.size(), static_cast<std::size_t>(r.size / 8));  // Size / 8 bytes
    } else {
      // A rejected size throws before ExpandKey runs, and a cipher that was never keyed has
      // nothing to wipe, so no events are logged.
      ExpectCipherError(u"Invalid key size", [&] { c.Init(kKey, r.size, kIV); });
      EXPECT_FALSE(c.Initialized());
      EXPECT_EQ(c.fEvents, "");
    }
  }
}

// Keying an already keyed cipher wipes the old schedule before expanding the new one, giving
// "EWE".
TEST_P(BlockFraming, RekeyingWipesTheFirstKeyFirst) {
  TToyCipher c(GetParam());
  c.Init(kKey, 64, kIV);
  c.Init(kKey + 8, 64, nullptr);
  EXPECT_EQ(c.fEvents, "EWE");
  // A failed second key setup still wipes the first and leaves it unkeyed.
  ExpectCipherError(u"Invalid key size", [&] { c.Init(kKey, 7, kIV); });
  // The wipe happens before the size check fails, so the old key is gone and no new 'E' follows.
  EXPECT_EQ(c.fEvents, "EWEW");
  EXPECT_FALSE(c.Initialized());
}

// A given IV is copied into both IV and CV; with nullptr both become the encryption of an all-zero
// block under the new key.
TEST_P(BlockFraming, IvIsGivenOrTheEncryptionOfAZeroBlock) {
  TToyCipher given(GetParam());
  given.Init(kKey, 96, kIV);
  EXPECT_EQ(test::Hex(given.IV(), B()), test::Hex(kIV, B()));
  EXPECT_EQ(test::Hex(given.CV(), B()), test::Hex(kIV, B()));

  TToyCipher none(GetParam());
  none.Init(kKey, 96, nullptr);
  const std::uint8_t zero[16] = {};
  std::uint8_t expected[16];
  // The expected value is computed with the cipher just keyed, which is the same key its IV was
  // made with.
  none.EncryptECB(zero, expected);
  EXPECT_EQ(test::Hex(none.IV(), B()), test::Hex(expected, B()));
  EXPECT_EQ(test::Hex(none.CV(), B()), test::Hex(expected, B()));
}

TEST_P(BlockFraming, BurnFillsIvAndCvWith255AndUnkeys) {
  TToyCipher c(GetParam());
  c.Init(kKey, 128, kIV);
  c.Burn();
  EXPECT_FALSE(c.Initialized());
  EXPECT_EQ(c.fEvents, "EW");
  // All 16 bytes of IV and CV are filled, even when the block is 8 bytes.
  EXPECT_EQ(test::Hex(c.IV(), 16), std::string(32, 'f'));
  EXPECT_EQ(test::Hex(c.CV(), 16), std::string(32, 'f'));

  std::uint8_t buf[16] = {};
  const char16_t* kNotInit = u"Cipher not initialized";
  // Each call throws the same error, including the zero-length call and the empty string, so the
  // keyed check runs before any length or content check.
  ExpectCipherError(kNotInit, [&] { c.EncryptECB(buf, buf); });
  ExpectCipherError(kNotInit, [&] { c.DecryptCFB8bit(buf, buf, 0); });
  ExpectCipherError(kNotInit, [&] { c.EncryptCFB8bit(buf, buf, 1); });
  ExpectCipherError(kNotInit, [&] { c.Reset(); });
  ExpectCipherError(kNotInit, [&] { c.DecryptString(u"QUJD"); });
  ExpectCipherError(kNotInit, [&] { c.DecryptString(u""); });
  ExpectCipherError(kNotInit, [&] { c.EncryptString(u"x"); });
}

TEST_P(BlockFraming, Cfb8MatchesTheDefinitionAndCarriesTheRegister) {
  // Seeding by block size gives each instantiation different but reproducible data.
  std::mt19937 rng(GetParam());
  const auto data = test::RandomBytes(rng, 100);
  TToyCipher ref(GetParam());
  ref.Init(kKey, 128, kIV);
  // The same data serves as ciphertext for the expected plaintext and as plaintext for the
  // expected ciphertext.
  const auto plain = ReferenceCfb8(ref, kIV, data, true);
  const auto cipher = ReferenceCfb8(ref, kIV, data, false);

  TToyCipher c(GetParam());
  c.Init(kKey, 128, kIV);
  // Deciphered in uneven pieces, one of them empty, in place.
  std::vector<std::uint8_t> buf = data;
  std::size_t pos = 0;
  // The pieces add up to 100 bytes; the empty pieces must leave the register unchanged, or the
  // later bytes would decrypt differently.
  for (std::size_t n : {0, 1, 7, 0, 33, 59}) {
    c.DecryptCFB8bit(buf.data() + pos, buf.data() + pos, n);
    pos += n;
  }
  EXPECT_EQ(buf, plain);
  // The register ends holding the last B ciphertext bytes.
  EXPECT_EQ(test::Hex(c.CV(), B()), test::Hex(data.data() + data.size() - B(), B()));

  // Reset goes back to the IV; encryption is the mirror image.
  c.Reset();
  std::vector<std::uint8_t> enc(data.size());
  c.EncryptCFB8bit(data.data(), enc.data(), enc.size());
  EXPECT_EQ(enc, cipher);
  // Reset puts the register back to the IV, so decrypting enc from the start recovers data.
  c.Reset();
  c.DecryptCFB8bit(enc.data(), enc.data(), enc.size());
  EXPECT_EQ(enc, data);
}

TEST_P(BlockFraming, DecryptStringDropsTheOddByteBeforeDeciphering) {
  const std::uint8_t bytes[3] = {0x10, 0x20, 0x30};
  // Three bytes encode as four base64 characters with no padding.
  const std::string b64 = EncodeBase64(bytes, 3);
  TToyCipher c(GetParam());
  c.Init(kKey, 128, kIV);
  // Only an even number of bytes is deciphered: 2 of the 3, giving one UTF-16 unit.
  const std::u16string text = c.DecryptString(std::u16string(b64.begin(), b64.end()));

  TToyCipher ref(GetParam());
  ref.Init(kKey, 128, kIV);
  const auto plain = ReferenceCfb8(ref, kIV, {0x10, 0x20}, true);
  ASSERT_EQ(text.size(), 1u);
  // The first plaintext byte is the low byte of the unit.
  EXPECT_EQ(text[0], plain[0] | (plain[1] << 8));
  // Only two bytes went through the register.
  EXPECT_EQ(c.CV()[B() - 1], 0x20);
  EXPECT_EQ(c.CV()[B() - 2], 0x10);
}

TEST_P(BlockFraming, StringsRoundTrip) {
  // An embedded U+0000, a surrogate pair and 0xFFFF show that no terminator or conversion cuts or
  // changes the text.
  std::u16string text = u"file table|a,b,c";
  text += u'\0';
  text += u"\x9752\x79be\xd83d\xde00\xffff";
  for (const std::u16string& s : {std::u16string(), std::u16string(u"x"), text}) {
    // Both sides are keyed with the same key and IV, so their registers start alike.
    TToyCipher enc(GetParam());
    enc.Init(kKey, 128, kIV);
    const std::u16string b64 = enc.EncryptString(s);
    TToyCipher dec(GetParam());
    dec.Init(kKey, 128, kIV);
    EXPECT_EQ(dec.DecryptString(b64), s);
  }
}

// Runs every test for 64- and 128-bit blocks, named Bits64 and Bits128.
INSTANTIATE_TEST_SUITE_P(BlockSizes, BlockFraming, ::testing::Values(64, 128),
                         [](const auto& info) { return "Bits" + std::to_string(info.param); });

}  // namespace
}  // namespace stp
