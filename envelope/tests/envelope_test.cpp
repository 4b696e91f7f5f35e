// The catalogue and the cipher envelope: lookups, the decoder's edge cases,
// the encoder's rules and round trips over every cipher and hash.
#include "envelope/envelope.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <typeinfo>

#include "common/errors.h"
#include "common/text.h"
#include "envelope/ansi.h"
#include "envelope/base64.h"
#include "envelope/catalogue.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

struct CipherRow {
  int index;
  const char* name;
  int blockBits;  // 0: stream cipher
  int maxKeyBits;
};
const CipherRow kCipherRows[] = {
    {0, "blowfish", 64, 448}, {1, "cast128", 64, 128},  {2, "cast256", 128, 256},
    {3, "des", 64, 64},       {4, "3des", 64, 192},     {5, "aes", 128, 256},
    {6, "rc4", 0, 2048},      {7, "twofish", 128, 256}, {8, "idea", 64, 128},
};
const int kHashBits[kHashCount] = {256, 128, 160, 256, 512};

int BlockBits(const TCipher& c) {
  auto* b = dynamic_cast<const TBlockCipher*>(&c);
  return b ? b->GetBlockSize() : 0;
}

TEST(Catalogue, CipherRows) {
  for (const CipherRow& r : kCipherRows) {
    SCOPED_TRACE(r.name);
    auto c = CreateCipher(r.index);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Initialized());
    EXPECT_EQ(BlockBits(*c), r.blockBits);
    EXPECT_EQ(c->GetMaxKeySize(), r.maxKeyBits);
    EXPECT_EQ(CipherIndexOf(r.name), r.index);
    EXPECT_STREQ(CipherName(r.index), r.name);
    // The index is taken modulo 128 first.
    auto same = CreateCipher(r.index + 128);
    EXPECT_EQ(typeid(*same), typeid(*c));
    auto alsoSame = CreateCipher(r.index - 128);
    EXPECT_EQ(typeid(*alsoSame), typeid(*c));
  }
  EXPECT_EQ(CipherIndexOf("AES"), -1);
  EXPECT_EQ(CipherName(9), nullptr);
}

TEST(Catalogue, HashRows) {
  for (int i = 0; i < kHashCount; ++i) {
    auto h = CreateHash(i);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->Initialized());
    EXPECT_EQ(h->GetHashSize(), kHashBits[i]);
    EXPECT_EQ(HashIndexOf(HashName(i)), i);
    auto same = CreateHash(i + 256);
    EXPECT_EQ(typeid(*same), typeid(*h));
  }
}

TEST(Catalogue, IndexWithoutRowHandsBackTheDefault) {
  for (int index : {9, 100, 127, 137, 255, -1, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(CreateCipher(index), nullptr);
    EXPECT_EQ(CreateHash(index + (index >= 0 ? -4 : 0)), nullptr);
    auto fallback = CreateCipher(5);
    TCipher* raw = fallback.get();
    EXPECT_EQ(CreateCipher(index, std::move(fallback)).get(), raw);
  }
  auto hashFallback = CreateHash(1);
  THash* raw = hashFallback.get();
  auto got = CreateHash(5, std::move(hashFallback));
  EXPECT_EQ(got.get(), raw);
}

// Every cipher at every key size it accepts, Size 4 (no key byte at all)
// included: a string must survive encipher and decipher with the same key.
TEST(Catalogue, EveryKeySizeRoundTrips) {
  std::mt19937 rng(11);
  const auto key = test::RandomBytes(rng, 256);
  const std::u16string text = u"\x9752\x79be\x7ed8\x677f|Tavorin.exe,1,2";
  for (const CipherRow& r : kCipherRows) {
    for (int bits = 4; bits <= r.maxKeyBits; bits += 4) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(bits));
      auto enc = CreateCipher(r.index);
      auto dec = CreateCipher(r.index);
      enc->Init(key.data(), bits, nullptr);
      dec->Init(key.data(), bits, nullptr);
      const std::u16string b64 = enc->EncryptString(text);
      ASSERT_EQ(dec->DecryptString(b64), text);
    }
  }
}

TEST(Catalogue, BurntCiphersRefuseToDecipher) {
  const std::uint8_t key[32] = {1, 2, 3};
  for (const CipherRow& r : kCipherRows) {
    SCOPED_TRACE(r.name);
    auto c = CreateCipher(r.index);
    c->Init(key, 64, nullptr);
    c->Burn();
    EXPECT_FALSE(c->Initialized());
    try {
      c->DecryptString(u"QUJD");
      ADD_FAILURE() << "no error";
    } catch (const ECipherError& e) {
      EXPECT_EQ(e.Message(), u"Cipher not initialized");
    }
  }
}

TEnvelopeOptions Fixed(int cipherIndex) {
  TEnvelopeOptions o;
  o.Salt = u"Ab3dEf7h";
  const int block = kCipherRows[cipherIndex].blockBits / 8;
  o.IV = std::u16string(u"iv:0123456789abcdef").substr(0, block);
  return o;
}

TEST(Envelope, RoundTripsForEveryCipherAndHash) {
  std::u16string table = u"#v,1.46#|,Tavorin.exe,1024,4096,|Data,\x9752\x79be.dat,1,2,1";
  table += u'\0';
  table += u"\xd83d\xde00";
  for (int c = 0; c < kCipherCount; ++c) {
    for (int h = 0; h < kHashCount; ++h) {
      for (const std::u16string key : {u"", u"key text", u"\x5bc6\x94a5"}) {
        for (const std::u16string& plain : {std::u16string(u"x"), table}) {
          SCOPED_TRACE(std::string(CipherName(c)) + "/" + HashName(h));
          const std::u16string random = EncodeCipherEnvelope(plain, key, c, h);
          EXPECT_EQ(DecodeCipherEnvelope(random, key), plain);
          const std::u16string fixed = EncodeCipherEnvelope(plain, key, c, h, Fixed(c));
          EXPECT_EQ(DecodeCipherEnvelope(fixed, key), plain);
          EXPECT_EQ(fixed, EncodeCipherEnvelope(plain, key, c, h, Fixed(c)));
          // No check value: a wrong key gives other text, not the empty one.
          const std::u16string wrong = DecodeCipherEnvelope(fixed, key + u"!");
          EXPECT_NE(wrong, plain);
          EXPECT_EQ(wrong.size(), plain.size());
        }
      }
    }
  }
}

TEST(Envelope, LayoutAndCharacters) {
  for (int c = 0; c < kCipherCount; ++c) {
    for (int h = 0; h < kHashCount; ++h) {
      const std::u16string e = EncodeCipherEnvelope(u"plain text", u"", c, h);
      const std::size_t iv = kCipherRows[c].blockBits / 8;
      ASSERT_GE(e.size(), 10 + iv);
      for (char16_t ch : e) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << int(ch);
      EXPECT_EQ(e[3] - e[8], c);
      EXPECT_EQ(e[4] - e[9], h);
      const std::u16string body = e.substr(10 + iv);
      EXPECT_EQ(body.size() % 4, 0u);
      std::vector<std::uint8_t> bytes = DecodeBase64Bytes(body);
      EXPECT_EQ(bytes.size(), 20u);  // ten UTF-16 code units
      EXPECT_EQ(Widen(EncodeBase64(bytes.data(), bytes.size())), body);
    }
  }
  // Random salts and IVs differ from call to call.
  EXPECT_NE(EncodeCipherEnvelope(u"a", u"", 5, 3), EncodeCipherEnvelope(u"a", u"", 5, 3));
}

TEST(Envelope, EncoderRefusesWhatCannotBeDecoded) {
  struct Row {
    int cipher, hash;
    std::optional<std::u16string> salt, iv;
  };
  const Row kRows[] = {
      {9, 0, {}, {}},
      {-1, 0, {}, {}},
      {0, 5, {}, {}},
      {0, 0, u"short", {}},
      {0, 0, u"ninechars", {}},
      {0,
       0,
       u"Ab3\x4e2d"
       u"Ef7h",
       {}},                              // not ASCII
      {8, 0, u"Ab3'Ef7h", {}},           // "'" - 8 is not printable
      {0, 4, u"Ab3d\"f7h", {}},          // '"' - 4 neither
      {0, 0, u"Ab3dEf7h", u"1234567"},   // Blowfish needs 8 IV characters
      {5, 0, u"Ab3dEf7h", u"12345678"},  // AES needs 16
      {0, 0, u"Ab3dEf7h", u"1234567\x7f"},
      {6, 0, u"Ab3dEf7h", u"x"},  // RC4 has no IV
  };
  for (const Row& r : kRows) {
    TEnvelopeOptions o;
    o.Salt = r.salt;
    o.IV = r.iv;
    EXPECT_THROW(EncodeCipherEnvelope(u"x", u"", r.cipher, r.hash, o), ECipherError)
        << r.cipher << "/" << r.hash;
  }
}

// One envelope per cipher family, with a fixed body to cut down.
std::u16string Sample(int cipherIndex, const std::u16string& plain = u"0123456789") {
  return EncodeCipherEnvelope(plain, u"", cipherIndex, 3, Fixed(cipherIndex));
}

TEST(Envelope, ShortTextsAndBadSelectors) {
  const std::u16string blowfish = Sample(0);
  const std::u16string aes = Sample(5);
  const std::u16string rc4 = Sample(6);
  struct Row {
    std::u16string text;
    bool decodes;
  };
  auto cut = [](const std::u16string& s, std::size_t n) { return s.substr(0, n); };
  auto with = [](std::u16string s, std::size_t pos, int delta) {
    s[pos] = static_cast<char16_t>(s[pos] + delta);
    return s;
  };
  std::vector<Row> rows = {
      {u"", false},
      {cut(blowfish, 10), false},
      {with(blowfish, 9, 4), false},   // character 5 below character 10
      {with(blowfish, 9, -2), false},  // hash index 5
      {with(blowfish, 8, 1), false},   // cipher index -1
      {with(blowfish, 8, -9), false},  // cipher index 9
      {with(blowfish, 8, -5), true},   // index 5 is a cipher: decodes to something
  };
  for (std::size_t n = 11; n <= 13; ++n) rows.push_back({cut(rc4, n), false});
  rows.push_back({cut(rc4, 14), true});
  for (std::size_t n = 11; n <= 18; ++n) rows.push_back({cut(blowfish, n), false});
  rows.push_back({cut(blowfish, 22), true});
  for (std::size_t n = 11; n <= 29; ++n) rows.push_back({cut(aes, n), false});
  rows.push_back({cut(aes, 30), true});
  for (const Row& r : rows) {
    EXPECT_EQ(!DecodeCipherEnvelope(r.text, u"").empty(), r.decodes)
        << test::Hex(reinterpret_cast<const std::uint8_t*>(r.text.data()), 2 * r.text.size());
  }
}

TEST(Envelope, OddByteCountLosesTheLastByte) {
  // Cut the body after whole groups that give 3, 6 and 9 bytes: 9 bytes are
  // (9 - 1) / 2 characters.
  const std::u16string e = Sample(0, u"abcdefghij");
  const std::size_t bodyStart = 18;
  for (std::size_t groups = 1; groups <= 3; ++groups) {
    const std::u16string plain = DecodeCipherEnvelope(e.substr(0, bodyStart + 4 * groups), u"");
    EXPECT_EQ(plain, std::u16string(u"abcdefghij").substr(0, 3 * groups / 2));
  }
}

TEST(Envelope, IvCharactersGoThroughTheCodePage) {
  std::u16string e = Sample(0);
  e[10] = u'\x4e2d';
  const std::u16string decoded = DecodeCipherEnvelope(e, u"");
#ifdef _WIN32
  // Two bytes under code page 936: the IV is no longer eight bytes.
  EXPECT_EQ(decoded, u"");
#else
  // No code page: the character becomes "?", still one byte.
  e[10] = u'?';
  EXPECT_EQ(decoded, DecodeCipherEnvelope(e, u""));
  EXPECT_FALSE(decoded.empty());
#endif
}

TEST(Envelope, OnlyTheSaltAndKeyTextMakeTheKey) {
  // The same salt and IV with the same indexes give the same key, so the
  // same body deciphers the same whatever else the envelopes hold.
  const std::u16string a = Sample(5, u"first text!");
  const std::u16string b = Sample(5, u"other body..");
  EXPECT_EQ(a.substr(0, 26), b.substr(0, 26));
  EXPECT_EQ(DecodeCipherEnvelope(a.substr(0, 26) + b.substr(26), u""), u"other body..");
  // Two key texts, two keys.
  EXPECT_NE(DecodeCipherEnvelope(a, u"k1"), DecodeCipherEnvelope(a, u"k2"));
}

}  // namespace
}  // namespace stp
