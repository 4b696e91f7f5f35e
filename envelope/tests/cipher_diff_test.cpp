// The ciphers against independent implementations (libgcrypt, Crypto++):
// random keys of every allowed size, mapped onto each library's key by our
// key-length rules, random blocks, fixed seeds. Build machine only.
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/twofish.h>
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "envelope/blowfish.h"
#include "envelope/cast128.h"
#include "envelope/cast256.h"
#include "envelope/des.h"
#include "envelope/idea.h"
#include "envelope/rc4.h"
#include "envelope/rijndael.h"
#include "envelope/tests/envelope_test_util.h"
#include "envelope/twofish.h"

namespace stp {
namespace {

using test::Hex;
using Bytes = std::vector<std::uint8_t>;

// ---- libgcrypt ----

class Gcrypt {
 public:
  Gcrypt(int algo, int mode, const Bytes& key, const Bytes* iv = nullptr) {
    static const bool ready = [] {
      gcry_check_version(nullptr);
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
      return true;
    }();
    (void)ready;
    Check(gcry_cipher_open(&h_, algo, mode, 0), "open");
    // DES keys padded with zeros are often weak; the reference must take
    // them. Allowed, they are used but still reported.
    gcry_cipher_ctl(h_, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    const gcry_error_t err = gcry_cipher_setkey(h_, key.data(), key.size());
    if (gcry_err_code(err) != GPG_ERR_WEAK_KEY) Check(err, "setkey");
    if (iv) Check(gcry_cipher_setiv(h_, iv->data(), iv->size()), "setiv");
  }
  ~Gcrypt() { gcry_cipher_close(h_); }
  Gcrypt(const Gcrypt&) = delete;
  Gcrypt& operator=(const Gcrypt&) = delete;

  Bytes Encrypt(const Bytes& in) {
    Bytes out(in.size());
    Check(gcry_cipher_encrypt(h_, out.data(), out.size(), in.data(), in.size()), "encrypt");
    return out;
  }

 private:
  static void Check(gcry_error_t err, const char* what) {
    if (err) throw std::runtime_error(std::string("libgcrypt ") + what + ": " + gcry_strerror(err));
  }
  gcry_cipher_hd_t h_ = nullptr;
};

// ---- Crypto++ ----

template <class Encryption>
Bytes CryptoppEcb(const Bytes& key, const Bytes& in) {
  Encryption e(key.data(), key.size());
  Bytes out(in.size());
  for (std::size_t i = 0; i < in.size(); i += e.BlockSize()) e.ProcessBlock(&in[i], &out[i]);
  return out;
}

// ---- our key rules, in the libraries' terms ----

// The first n bytes followed by zeros up to total.
Bytes Padded(const Bytes& key, std::size_t n, std::size_t total) {
  Bytes out(total, 0);
  std::copy_n(key.begin(), std::min(n, total), out.begin());
  return out;
}

// The first n bytes repeated until there are at least minimum: the same key
// for a schedule that cycles its key bytes. No bytes at all count as zeros.
Bytes Cycled(const Bytes& key, std::size_t n, std::size_t minimum) {
  if (n == 0) return Bytes(minimum, 0);
  Bytes out;
  while (out.size() < minimum) out.insert(out.end(), key.begin(), key.begin() + n);
  return out;
}

enum class Library { Gcrypt, Cryptopp };

struct Reference {
  Library library;
  int gcryAlgo = 0;                                            // libgcrypt
  Bytes (*cryptoppEcb)(const Bytes&, const Bytes&) = nullptr;  // Crypto++
  Bytes key;

  Bytes Ecb(const Bytes& in) const {
    if (library == Library::Cryptopp) return cryptoppEcb(key, in);
    return Gcrypt(gcryAlgo, GCRY_CIPHER_MODE_ECB, key).Encrypt(in);
  }
};

struct BlockCase {
  const char* name;
  std::function<std::unique_ptr<TBlockCipher>()> make;
  // The reference for our (Key, Size), or none where it has no equivalent.
  std::function<std::optional<Reference>(const Bytes& key, int size)> reference;
};

Reference G(int algo, Bytes key) { return {Library::Gcrypt, algo, nullptr, std::move(key)}; }
Reference C(Bytes (*ecb)(const Bytes&, const Bytes&), Bytes key) {
  return {Library::Cryptopp, 0, ecb, std::move(key)};
}

std::size_t N(int size) { return static_cast<std::size_t>(size / 8); }

const BlockCase kBlockCases[] = {
    {"Blowfish_libgcrypt", [] { return std::make_unique<TBlowfish>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       return G(GCRY_CIPHER_BLOWFISH, Cycled(k, N(size), 1));
     }},
    {"Blowfish_CryptoPP", [] { return std::make_unique<TBlowfish>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       return C(CryptoppEcb<CryptoPP::Blowfish::Encryption>, Cycled(k, N(size), 4));
     }},
    // libgcrypt's CAST5 takes 128-bit keys only, always 16 rounds.
    {"CAST128_libgcrypt", [] { return std::make_unique<TCast128>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       if (N(size) <= 10) return std::nullopt;
       return G(GCRY_CIPHER_CAST5, Padded(k, N(size), 16));
     }},
    // Crypto++ runs 12 rounds for keys of 5 to 10 bytes and pads with zeros.
    {"CAST128_CryptoPP", [] { return std::make_unique<TCast128>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       const std::size_t n = N(size);
       return C(CryptoppEcb<CryptoPP::CAST128::Encryption>,
                Padded(k, n, n <= 10 ? std::max<std::size_t>(n, 5) : 16));
     }},
    {"CAST256_CryptoPP", [] { return std::make_unique<TCast256>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       return C(CryptoppEcb<CryptoPP::CAST256::Encryption>, Padded(k, N(size), 32));
     }},
    {"DES_libgcrypt", [] { return std::make_unique<TDES>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       return G(GCRY_CIPHER_DES, Padded(k, N(size), 8));
     }},
    {"TripleDES_libgcrypt", [] { return std::make_unique<T3DES>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       Bytes key = Padded(k, N(size), 24);
       if (size <= 128) std::copy_n(key.begin(), 8, key.begin() + 16);
       return G(GCRY_CIPHER_3DES, key);
     }},
    {"Rijndael_libgcrypt", [] { return std::make_unique<TRijndael>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       const std::size_t n = N(size);
       if (n <= 16) return G(GCRY_CIPHER_AES128, Padded(k, n, 16));
       if (n <= 24) return G(GCRY_CIPHER_AES192, Padded(k, n, 24));
       return G(GCRY_CIPHER_AES256, Padded(k, n, 32));
     }},
    // libgcrypt has Twofish-128 and -256 only.
    {"Twofish_libgcrypt", [] { return std::make_unique<TTwofish>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       if (size <= 128) return G(GCRY_CIPHER_TWOFISH128, Padded(k, N(size), 16));
       if (size > 192) return G(GCRY_CIPHER_TWOFISH, Padded(k, N(size), 32));
       return std::nullopt;
     }},
    {"Twofish_CryptoPP", [] { return std::make_unique<TTwofish>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       const std::size_t length = size <= 128 ? 16 : size <= 192 ? 24 : 32;
       return C(CryptoppEcb<CryptoPP::Twofish::Encryption>, Padded(k, N(size), length));
     }},
    {"IDEA_libgcrypt", [] { return std::make_unique<TIdea>(); },
     [](const Bytes& k, int size) -> std::optional<Reference> {
       return G(GCRY_CIPHER_IDEA, Padded(k, N(size), 16));
     }},
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockCipherDiff : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockCipherDiff, EveryKeySizeMatchesTheReference) {
  const BlockCase& c = GetParam();
  std::mt19937 rng(1993);
  auto cipher = c.make();
  const std::size_t b = static_cast<std::size_t>(cipher->GetBlockSize()) / 8;
  int compared = 0;
  for (int size = 4; size <= cipher->GetMaxKeySize(); size += 4) {
    for (int trial = 0; trial < 3; ++trial) {
      // Random bytes beyond Size / 8 too: they must play no part.
      const Bytes key = test::RandomBytes(rng, 64);
      const Bytes blocks = test::RandomBytes(rng, 3 * b);
      const auto reference = c.reference(key, size);
      if (!reference) continue;
      SCOPED_TRACE("Size " + std::to_string(size) + ", key " + Hex(key.data(), N(size)));
      cipher->Init(key.data(), size, nullptr);
      Bytes got(blocks.size());
      for (std::size_t i = 0; i < blocks.size(); i += b) {
        cipher->EncryptECB(&blocks[i], &got[i]);
      }
      ASSERT_EQ(Hex(got), Hex(reference->Ecb(blocks)));
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BlockCipherDiff, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 8-bit CFB, the mode every string is deciphered in, against libgcrypt's.
class BlockCipherCfb8Diff : public ::testing::TestWithParam<BlockCase> {};

std::vector<BlockCase> GcryptCases() {
  std::vector<BlockCase> cases;
  for (const auto& c : kBlockCases) {
    if (std::string(c.name).ends_with("_libgcrypt")) cases.push_back(c);
  }
  return cases;
}

TEST_P(BlockCipherCfb8Diff, MatchesTheReference) {
  const BlockCase& c = GetParam();
  std::mt19937 rng(38);
  auto cipher = c.make();
  const std::size_t b = static_cast<std::size_t>(cipher->GetBlockSize()) / 8;
  const int max = cipher->GetMaxKeySize();
  int compared = 0;
  for (int size : {max, max / 2 + 4, 44}) {
    const Bytes key = test::RandomBytes(rng, 64);
    const auto reference = c.reference(key, size);
    if (!reference) continue;
    SCOPED_TRACE("Size " + std::to_string(size));
    const Bytes plain = test::RandomBytes(rng, 1 + rng() % 200);

    // With an IV given.
    Bytes iv = test::RandomBytes(rng, b);
    const Bytes expected =
        Gcrypt(reference->gcryAlgo, GCRY_CIPHER_MODE_CFB8, reference->key, &iv).Encrypt(plain);
    Bytes got(plain.size());
    cipher->Init(key.data(), size, iv.data());
    cipher->EncryptCFB8bit(plain.data(), got.data(), plain.size());
    EXPECT_EQ(Hex(got), Hex(expected));
    // Deciphered in two calls: the register carries over between them.
    cipher->Init(key.data(), size, iv.data());
    const std::size_t split = rng() % plain.size();
    cipher->DecryptCFB8bit(expected.data(), got.data(), split);
    cipher->DecryptCFB8bit(expected.data() + split, got.data() + split, plain.size() - split);
    EXPECT_EQ(Hex(got), Hex(plain));

    // Without one: the IV is the encryption of the all-zero block.
    const Bytes zeroIv = reference->Ecb(Bytes(b, 0));
    cipher->Init(key.data(), size, nullptr);
    EXPECT_EQ(Hex(cipher->IV(), b), Hex(zeroIv));
    const Bytes fromZero =
        Gcrypt(reference->gcryAlgo, GCRY_CIPHER_MODE_CFB8, reference->key, &zeroIv).Encrypt(plain);
    cipher->DecryptCFB8bit(fromZero.data(), got.data(), fromZero.size());
    EXPECT_EQ(Hex(got), Hex(plain));
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Libgcrypt, BlockCipherCfb8Diff, ::testing::ValuesIn(GcryptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// libgcrypt's CAST5 knows no short-key rule, Crypto++'s does: an 80-bit key
// must give the 12-round result, not the 16-round one of the padded key.
TEST(Cast128Rounds, ShortKeysRunTwelveRounds) {
  const Bytes key = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78, 0x23, 0x45};
  const Bytes block = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  TCast128 cast;
  cast.Init(key.data(), 80, nullptr);
  Bytes got(8);
  cast.EncryptECB(block.data(), got.data());
  EXPECT_EQ(Hex(got), Hex(CryptoppEcb<CryptoPP::CAST128::Encryption>(key, block)));
  EXPECT_NE(
      Hex(got),
      Hex(Gcrypt(GCRY_CIPHER_CAST5, GCRY_CIPHER_MODE_ECB, Padded(key, 10, 16)).Encrypt(block)));
}

TEST(RC4Diff, EveryKeySizeMatchesArcfour) {
  std::mt19937 rng(6229);
  TRC4 rc4;
  for (int size = 4; size <= rc4.GetMaxKeySize(); size += 4) {
    const Bytes key = test::RandomBytes(rng, 256);
    SCOPED_TRACE("Size " + std::to_string(size));
    const Bytes plain = test::RandomBytes(rng, 1 + rng() % 600);
    rc4.Init(key.data(), size, nullptr);
    Bytes got(plain.size());
    rc4.Encrypt(plain.data(), got.data(), plain.size());
    // libgcrypt wants at least 5 key bytes; a cycled key is the same key.
    const Bytes expected =
        Gcrypt(GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, Cycled(key, N(size), 5))
            .Encrypt(plain);
    ASSERT_EQ(Hex(got), Hex(expected));
  }
}

}  // namespace
}  // namespace stp
