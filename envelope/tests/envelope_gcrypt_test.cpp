// The envelope and 8-bit CFB against libgcrypt: envelopes built from
// libgcrypt's hashes and CFB-8 mode decode with ours, and ours decipher with
// libgcrypt. Covers key derivation, key padding, the IV, CFB-8, Base64 and
// byte order in one go, for every pair libgcrypt can express.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "common/text.h"
#include "envelope/base64.h"
#include "envelope/catalogue.h"
#include "envelope/envelope.h"
#include "envelope/haval.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The libgcrypt cipher and key bytes that match our cipher keyed with the
// first keyBits / 8 bytes of key, or nothing where libgcrypt has no match.
struct GcryptKey {
  int algo;
  Bytes key;
};

std::optional<GcryptKey> GcryptEquivalent(int cipherIndex, const Bytes& key, int keyBits) {
  Bytes k(key.begin(), key.begin() + keyBits / 8);
  auto padded = [&](std::size_t n) {
    Bytes p = k;
    p.resize(n, 0);
    return p;
  };
  switch (cipherIndex) {
    case 0:
      return GcryptKey{GCRY_CIPHER_BLOWFISH, k};
    case 1:
      return GcryptKey{GCRY_CIPHER_CAST5, padded(16)};
    case 3:
      return GcryptKey{GCRY_CIPHER_DES, padded(8)};
    case 4: {
      Bytes p = padded(24);
      if (keyBits <= 128) std::copy(p.begin(), p.begin() + 8, p.begin() + 16);  // K3 = K1
      return GcryptKey{GCRY_CIPHER_3DES, p};
    }
    case 5:
      if (keyBits <= 128) return GcryptKey{GCRY_CIPHER_AES128, padded(16)};
      if (keyBits <= 192) return GcryptKey{GCRY_CIPHER_AES192, padded(24)};
      return GcryptKey{GCRY_CIPHER_AES256, padded(32)};
    case 6:
      return GcryptKey{GCRY_CIPHER_ARCFOUR, k};
    case 7:
      if (keyBits <= 128) return GcryptKey{GCRY_CIPHER_TWOFISH128, padded(16)};
      if (keyBits > 192) return GcryptKey{GCRY_CIPHER_TWOFISH, padded(32)};
      return std::nullopt;  // no 192-bit Twofish in libgcrypt
    case 8:
      return GcryptKey{GCRY_CIPHER_IDEA, padded(16)};
    default:
      return std::nullopt;  // CAST-256
  }
}

class GcryptCipher {
 public:
  GcryptCipher(const GcryptKey& k, const std::uint8_t* iv) {
    const bool stream = k.algo == GCRY_CIPHER_ARCFOUR;
    EXPECT_EQ(
        gcry_cipher_open(&h_, k.algo, stream ? GCRY_CIPHER_MODE_STREAM : GCRY_CIPHER_MODE_CFB8, 0),
        0);
    const gcry_error_t e = gcry_cipher_setkey(h_, k.key.data(), k.key.size());
    // DES refuses its weak keys; a digest is one only by a miracle.
    EXPECT_EQ(e, 0) << gcry_strerror(e) << " key " << test::Hex(k.key);
    if (!stream) {
      EXPECT_EQ(gcry_cipher_setiv(h_, iv, gcry_cipher_get_algo_blklen(k.algo)), 0);
    }
  }
  ~GcryptCipher() { gcry_cipher_close(h_); }
  Bytes Encrypt(Bytes b) {
    EXPECT_EQ(gcry_cipher_encrypt(h_, b.data(), b.size(), nullptr, 0), 0);
    return b;
  }
  Bytes Decrypt(Bytes b) {
    EXPECT_EQ(gcry_cipher_decrypt(h_, b.data(), b.size(), nullptr, 0), 0);
    return b;
  }

 private:
  gcry_cipher_hd_t h_ = nullptr;
};

Bytes Utf16Le(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) {
    b.push_back(static_cast<std::uint8_t>(c & 0xFF));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return b;
}

std::u16string FromUtf16Le(const Bytes& b) {
  std::u16string s;
  for (std::size_t i = 0; i + 1 < b.size(); i += 2)
    s += static_cast<char16_t>(b[i] | b[i + 1] << 8);
  return s;
}

// Digest of salt + key text: libgcrypt where it has the hash, else ours
// (HAVAL, itself checked against PHP).
Bytes KeyDigest(int hashIndex, const std::u16string& salt, const std::u16string& key) {
  const Bytes msg = Utf16Le(salt + key);
  if (hashIndex == 0) {
    THaval h;
    Bytes d(32);
    h.Init();
    h.Update(msg.data(), msg.size());
    h.Final(d.data());
    return d;
  }
  const int algos[] = {0, GCRY_MD_MD5, GCRY_MD_SHA1, GCRY_MD_SHA256, GCRY_MD_SHA512};
  Bytes d(gcry_md_get_algo_dlen(algos[hashIndex]));
  gcry_md_hash_buffer(algos[hashIndex], d.data(), msg.data(), msg.size());
  return d;
}

TEST(EnvelopeAgainstGcrypt, BothDirectionsForEveryPair) {
  std::mt19937 rng(77);
  int pairs = 0;
  for (int c = 0; c < kCipherCount; ++c) {
    for (int h = 0; h < kHashCount; ++h) {
      const int maxKey = CreateCipher(c)->GetMaxKeySize();
      const int hashBits = CreateHash(h)->GetHashSize();
      const int keyBits = std::min(maxKey, hashBits);
      const auto cipher = CreateCipher(c);
      const auto* block = dynamic_cast<const TBlockCipher*>(cipher.get());
      const std::size_t ivBytes = block ? block->GetBlockSize() / 8 : 0;
      for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(std::string(CipherName(c)) + "/" + HashName(h) + " #" + std::to_string(round));
        const std::u16string keyText = round % 2 ? u"\x5bc6\x94a5 key" : u"";
        // Salt and IV from printable ASCII; the selectors give (c, h).
        std::u16string salt, iv;
        for (int i = 0; i < 8; ++i) salt += static_cast<char16_t>('0' + rng() % 75);
        for (std::size_t i = 0; i < ivBytes; ++i) iv += static_cast<char16_t>(' ' + rng() % 95);
        const Bytes digest = KeyDigest(h, salt, keyText);
        const auto g = GcryptEquivalent(c, digest, keyBits);
        if (!g) continue;
        std::u16string plain;
        const std::size_t len = rng() % 300;
        for (std::size_t i = 0; i < len; ++i) plain += static_cast<char16_t>(rng() % 0x10000);

        Bytes ivRaw(iv.begin(), iv.end());
        GcryptCipher enc(*g, ivRaw.data());
        const Bytes cipherBytes = enc.Encrypt(Utf16Le(plain));
        std::u16string envelope = salt;
        envelope += static_cast<char16_t>(salt[3] - c);
        envelope += static_cast<char16_t>(salt[4] - h);
        envelope += iv;
        envelope += Widen(EncodeBase64(cipherBytes.data(), cipherBytes.size()));
        EXPECT_EQ(DecodeCipherEnvelope(envelope, keyText), plain);

        TEnvelopeOptions o;
        o.Salt = salt;
        o.IV = iv;
        const std::u16string ours = EncodeCipherEnvelope(plain, keyText, c, h, o);
        GcryptCipher dec(*g, ivRaw.data());
        EXPECT_EQ(FromUtf16Le(dec.Decrypt(DecodeBase64Bytes(ours.substr(10 + ivBytes)))), plain);
        ++pairs;
      }
    }
  }
  // Every pair but CAST-256 (5) and Twofish with SHA-1 (1).
  EXPECT_EQ(pairs, 4 * (45 - 5 - 1));
}

// CFB-8 in pieces and with the IV made from a zero block, against
// libgcrypt's CFB8 mode.
TEST(Cfb8AgainstGcrypt, PiecesAndDefaultIv) {
  std::mt19937 rng(99);
  for (int c : {0, 1, 3, 4, 5, 7, 8}) {
    auto cipher = CreateCipher(c);
    auto* block = dynamic_cast<TBlockCipher*>(cipher.get());
    ASSERT_NE(block, nullptr);
    const int keyBits = std::min(block->GetMaxKeySize(), 128);
    const Bytes key = test::RandomBytes(rng, 16);
    const auto g = GcryptEquivalent(c, key, keyBits);
    ASSERT_TRUE(g.has_value()) << CipherName(c);
    const std::size_t b = block->GetBlockSize() / 8;
    const Bytes data = test::RandomBytes(rng, 257);
    for (bool givenIv : {true, false}) {
      SCOPED_TRACE(std::string(CipherName(c)) + (givenIv ? " iv" : " no iv"));
      Bytes iv = test::RandomBytes(rng, b);
      block->Init(key.data(), keyBits, givenIv ? iv.data() : nullptr);
      if (!givenIv) {
        // The IV is the zero block encrypted: CFB-8 of zeros from a zero
        // register gives its first byte only, so take it from ECB.
        gcry_cipher_hd_t ecb;
        ASSERT_EQ(gcry_cipher_open(&ecb, g->algo, GCRY_CIPHER_MODE_ECB, 0), 0);
        ASSERT_EQ(gcry_cipher_setkey(ecb, g->key.data(), g->key.size()), 0);
        Bytes zero(b, 0);
        ASSERT_EQ(gcry_cipher_encrypt(ecb, iv.data(), b, zero.data(), b), 0);
        gcry_cipher_close(ecb);
      }
      EXPECT_EQ(test::Hex(block->IV(), b), test::Hex(iv));
      GcryptCipher ref(*g, iv.data());
      const Bytes expected = ref.Decrypt(data);
      Bytes got = data;
      for (std::size_t pos = 0; pos < got.size();) {
        const std::size_t n = std::min<std::size_t>(got.size() - pos, rng() % 40);
        block->DecryptCFB8bit(got.data() + pos, got.data() + pos, n);
        pos += n;
      }
      EXPECT_EQ(test::Hex(got), test::Hex(expected));
    }
  }
}

}  // namespace
}  // namespace stp
