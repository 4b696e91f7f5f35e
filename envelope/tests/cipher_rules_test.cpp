// The key-length rules and RC4's call-by-call state, checked with the
// algorithms alone so that they run in every tree, Wine included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text.h"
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
using Factory = std::function<std::unique_ptr<TCipher>()>;

// Each call of the returned factory builds a new, unkeyed C, so every Output call and every trial
// starts from a fresh object rather than one left keyed by an earlier row.
template <class C>
Factory Make() {
  return [] { return std::make_unique<C>(); };
}

// What a keyed cipher does, as bytes: two blocks enciphered on their own for
// a block cipher, the first 64 keystream bytes for RC4.
std::string Output(const Factory& make, const Bytes& key, int size) {
  auto cipher = make();
  cipher->Init(key.data(), size, nullptr);
  Bytes out(64, 0);
  // Block ciphers are told apart from RC4 by their TBlockCipher base; anything else takes the
  // stream path below.
  if (auto* block = dynamic_cast<TBlockCipher*>(cipher.get())) {
    // GetBlockSize is in bits: a 64-bit block gives b = 8 and a 16-byte result, while a 128-bit
    // block uses all 32 input bytes.
    const std::size_t b = static_cast<std::size_t>(block->GetBlockSize()) / 8;
    out.resize(2 * b);
    const Bytes in = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA,
                      0x98, 0x76, 0x54, 0x32, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                      0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // Each block is enciphered on its own in ECB, so the result depends only on the key schedule
    // and never on chaining state.
    block->EncryptECB(in.data(), out.data());
    block->EncryptECB(in.data() + b, out.data() + b);
  } else {
    // Enciphering 64 zero bytes in place leaves the keystream itself in out.
    cipher->Encrypt(out.data(), out.data(), out.size());
  }
  return Hex(out);
}

TEST(CipherSizes, MaximumKeyAndBlockSizes) {
  struct Row {
    const char* name;
    Factory make;
    int maxKeyBits;
    int blockBits;  // 0: stream cipher
  };
  const Row rows[] = {
      {"Blowfish", Make<TBlowfish>(), 448, 64}, {"CAST-128", Make<TCast128>(), 128, 64},
      {"CAST-256", Make<TCast256>(), 256, 128}, {"DES", Make<TDES>(), 64, 64},
      {"3DES", Make<T3DES>(), 192, 64},         {"Rijndael", Make<TRijndael>(), 256, 128},
      {"RC4", Make<TRC4>(), 2048, 0},           {"Twofish", Make<TTwofish>(), 256, 128},
      {"IDEA", Make<TIdea>(), 128, 64},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto cipher = row.make();
    // Key sizes are in bits, as the Size argument to Init is.
    EXPECT_EQ(cipher->GetMaxKeySize(), row.maxKeyBits);
    auto* block = dynamic_cast<TBlockCipher*>(cipher.get());
    // A stream cipher reports 0 here, which matches the rows' 0 for RC4.
    EXPECT_EQ(block ? block->GetBlockSize() : 0, row.blockBits);
    // A freshly built cipher must be unkeyed until Init is called.
    EXPECT_FALSE(cipher->Initialized());
  }
}

// Each row says that keying with (key, Size) behaves exactly as keying with
// another (key', Size') does, or, where equal is false, that it does not.
TEST(CipherKeyRules, ShortKeysFollowEachAlgorithmsRule) {
  struct Row {
    const char* rule;
    Factory make;
    int size;
    // Builds, from the 32 random bytes, the key whose keying with otherSize bits is compared
    // against keying the raw bytes with size bits.
    std::function<Bytes(const Bytes&)> other;
    int otherSize;
    // Rows set false only where the two keyings must give different output.
    bool equal = true;
  };
  // k holds 32 random bytes; Pad(k, n, total) is its first n bytes and zeros.
  auto pad = [](const Bytes& k, std::size_t n, std::size_t total) {
    Bytes out(total, 0);
    // At most min(n, total) bytes are copied: pad(k, 7, 8) is k[0..6] followed by a single zero.
    for (std::size_t i = 0; i < n && i < total; ++i) out[i] = k[i];
    return out;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto part = [](const Bytes& k, std::size_t from, std::size_t n) {
    // from + n must stay within the 32 bytes of k; the widest use is part(k, 0, 20).
    return Bytes(k.begin() + static_cast<std::ptrdiff_t>(from),
                 k.begin() + static_cast<std::ptrdiff_t>(from + n));
  };
  const Bytes zero4(4, 0), zero8(8, 0);
  // Size / 8 bytes are read, so an odd bit count such as 132 reads 16 bytes. Rijndael and Twofish
  // still pick their schedule from the full bit count, while CAST-128 at 80 and 88 bits differs
  // even when the extra byte is zero.
  const Row rows[] = {
      {"DES: 60 bits are 7 bytes and a zero", Make<TDES>(), 60,
       [&](const Bytes& k) { return pad(k, 7, 8); }, 64},
      {"DES: 4 bits are the zero key", Make<TDES>(), 4, [&](const Bytes&) { return zero8; }, 64},
      {"3DES: 128 bits are K1, K2, K1", Make<T3DES>(), 128,
       [&](const Bytes& k) {
         // 128 bits read 16 bytes as K1 and K2, and K3 is a copy of K1, giving the 24-byte key K1
         // K2 K1.
         return cat({part(k, 0, 16), part(k, 0, 8)});
       },
       192},
      {"3DES: 132 bits already take K3 from bytes 17-24", Make<T3DES>(), 132,
       [&](const Bytes& k) {
         // 132 / 8 is still 16 bytes, but above 128 bits the third key comes from the unread bytes
         // 17-24, so K3 is all zeros instead of a copy of K1.
         return cat({part(k, 0, 16), zero8});
       },
       192},
      {"3DES: 160 bits pad K3 with zeros", Make<T3DES>(), 160,
       [&](const Bytes& k) {
         // 160 bits read 20 bytes, so K3 is bytes 17-20 followed by four zero bytes.
         return cat({part(k, 0, 20), zero4});
       },
       192},
      {"3DES: 64 bits are K1, zero, K1", Make<T3DES>(), 64,
       [&](const Bytes& k) {
         // 64 bits fill only K1; K2 is zero and K3 repeats K1.
         return cat({part(k, 0, 8), zero8, part(k, 0, 8)});
       },
       192},
      {"Rijndael: 132 bits are 16 bytes, AES-128", Make<TRijndael>(), 132,
       [&](const Bytes& k) { return part(k, 0, 16); }, 128},
      {"Rijndael: 132 bits are not AES-192", Make<TRijndael>(), 132,
       [&](const Bytes& k) { return pad(k, 16, 24); }, 192, false},
      {"Rijndael: 100 bits are AES-128 zero-padded", Make<TRijndael>(), 100,
       [&](const Bytes& k) { return pad(k, 12, 16); }, 128},
      {"Rijndael: 160 bits are AES-192 zero-padded", Make<TRijndael>(), 160,
       [&](const Bytes& k) { return pad(k, 20, 24); }, 192},
      {"Rijndael: 200 bits are AES-256 zero-padded", Make<TRijndael>(), 200,
       [&](const Bytes& k) { return pad(k, 25, 32); }, 256},
      {"Twofish: 64 bits are the 128-bit schedule", Make<TTwofish>(), 64,
       [&](const Bytes& k) { return pad(k, 8, 16); }, 128},
      {"Twofish: 132 bits are the 192-bit schedule", Make<TTwofish>(), 132,
       [&](const Bytes& k) { return pad(k, 16, 24); }, 192},
      {"Twofish: 132 bits are not the 128-bit schedule", Make<TTwofish>(), 132,
       [&](const Bytes& k) { return part(k, 0, 16); }, 128, false},
      {"Twofish: 160 bits are the 192-bit schedule", Make<TTwofish>(), 160,
       [&](const Bytes& k) { return pad(k, 20, 24); }, 192},
      {"Twofish: 196 bits are the 256-bit schedule", Make<TTwofish>(), 196,
       [&](const Bytes& k) { return pad(k, 24, 32); }, 256},
      {"CAST-256: 128 bits are zero-padded", Make<TCast256>(), 128,
       [&](const Bytes& k) { return pad(k, 16, 32); }, 256},
      {"CAST-256: 132 bits are zero-padded", Make<TCast256>(), 132,
       [&](const Bytes& k) { return pad(k, 16, 32); }, 256},
      {"CAST-128: 84 bits are 10 bytes, 12 rounds", Make<TCast128>(), 84,
       [&](const Bytes& k) { return part(k, 0, 10); }, 80},
      {"CAST-128: 40 bits zero-padded keep 12 rounds", Make<TCast128>(), 40,
       [&](const Bytes& k) { return pad(k, 5, 10); }, 80},
      {"CAST-128: 80 bits differ from 88 bits ending in zero", Make<TCast128>(), 80,
       [&](const Bytes& k) { return pad(k, 10, 11); }, 88, false},
      {"CAST-128: 88 bits are 16 rounds zero-padded", Make<TCast128>(), 88,
       [&](const Bytes& k) { return pad(k, 11, 16); }, 128},
      {"IDEA: 100 bits are zero-padded", Make<TIdea>(), 100,
       [&](const Bytes& k) { return pad(k, 12, 16); }, 128},
      {"Blowfish: 2 bytes cycle as 4", Make<TBlowfish>(), 16,
       [&](const Bytes& k) {
         // The schedule reuses the key cyclically, so the two bytes k0 k1 key the cipher exactly
         // as the four bytes k0 k1 k0 k1 do.
         return cat({part(k, 0, 2), part(k, 0, 2)});
       },
       32},
      {"Blowfish: 3 bytes cycle as 6", Make<TBlowfish>(), 24,
       [&](const Bytes& k) {
         return cat({part(k, 0, 3), part(k, 0, 3)});
       },
       48},
      {"Blowfish: 12 bits are 1 byte", Make<TBlowfish>(), 12,
       [&](const Bytes& k) { return part(k, 0, 1); }, 8},
      {"Blowfish: 4 bits are a zero byte", Make<TBlowfish>(), 4,
       [&](const Bytes&) { return Bytes{0}; }, 8},
      {"RC4: 2 bytes cycle as 4", Make<TRC4>(), 16,
       [&](const Bytes& k) {
         // RC4's schedule indexes the key modulo its length, so a repeated key gives the same
         // permutation.
         return cat({part(k, 0, 2), part(k, 0, 2)});
       },
       32},
      {"RC4: 12 bits are 1 byte", Make<TRC4>(), 12, [&](const Bytes& k) { return part(k, 0, 1); },
       8},
      {"RC4: 4 bits are a zero byte", Make<TRC4>(), 4, [&](const Bytes&) { return Bytes{0}; }, 8},
  };
  // A fixed seed makes each failing trial reproducible.
  std::mt19937 rng(2144);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    for (int trial = 0; trial < 3; ++trial) {
      const Bytes k = test::RandomBytes(rng, 32);
      const Bytes other = row.other(k);
      // The other key must hold at least otherSize bits, so Output never reads past its end:
      // pad(k, 12, 16) gives 128 bits for otherSize 128.
      ASSERT_GE(8 * other.size(), static_cast<std::size_t>(row.otherSize));
      if (row.equal) {
        // Three random keys per row make a chance match or mismatch unlikely to hide a broken
        // rule.
        EXPECT_EQ(Output(row.make, k, row.size), Output(row.make, other, row.otherSize));
      } else {
        EXPECT_NE(Output(row.make, k, row.size), Output(row.make, other, row.otherSize));
      }
    }
  }
}

// Only the first Size / 8 key bytes may be read: each key here sits in a
// buffer of exactly that length, which the sanitizer build watches.
TEST(CipherKeyRules, ReadOnlyTheFirstSizeOverEightKeyBytes) {
  const Factory all[] = {Make<TBlowfish>(), Make<TCast128>(), Make<TCast256>(),
                         Make<TDES>(),      Make<T3DES>(),    Make<TRijndael>(),
                         Make<TRC4>(),      Make<TTwofish>(), Make<TIdea>()};
  std::mt19937 rng(46);
  for (const auto& make : all) {
    const int max = make()->GetMaxKeySize();
    // Sizes step by 4 from 4, including those that are not whole bytes; Size 4 gives a buffer of
    // zero bytes, so any key byte read at all falls outside it.
    for (int size = 4; size <= max; size += 4) {
      // The length truncates: Size 12 allocates one byte and Size 60 allocates seven.
      auto key = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size / 8));
      for (int i = 0; i < size / 8; ++i) key[i] = static_cast<std::uint8_t>(rng());
      auto cipher = make();
      cipher->Init(key.get(), size, nullptr);
      EXPECT_TRUE(cipher->Initialized());
    }
  }
}

// The keystream as RC4 defines it, from a given permutation with i = j = 0.
Bytes ModelKeystream(std::uint8_t (&s)[256], std::size_t n) {
  // s is updated in place, so successive calls continue from the permutation left by the previous
  // one while i and j restart at zero. The next test relies on exactly this.
  Bytes out(n);
  std::uint8_t i = 0, j = 0;
  for (auto& byte : out) {
    i = static_cast<std::uint8_t>(i + 1);
    // The uint8_t casts make every index and sum wrap modulo 256, as RC4 requires.
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    byte = s[static_cast<std::uint8_t>(s[i] + s[j])];
  }
  return out;
}

// This is RC4's key schedule. The key must not be empty, since each index is taken modulo its
// size.
void ModelSchedule(const Bytes& key, std::uint8_t (&s)[256]) {
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[static_cast<std::size_t>(i) % key.size()]);
    std::swap(s[i], s[j]);
  }
}

TEST(RC4State, EachCallRestartsCountersButKeepsThePermutation) {
  const Bytes key = {0x01, 0x02, 0x03, 0x04, 0x05};
  TRC4 rc4;
  rc4.Init(key.data(), 40, nullptr);
  std::uint8_t s[256];
  ModelSchedule(key, s);
  // A call of 0 bytes must leave the state alone, and 300 bytes take i past 255 so that it wraps
  // within a single call.
  for (std::size_t n : {7u, 0u, 300u, 1u, 64u}) {
    SCOPED_TRACE(n);
    Bytes got(n, 0);
    // Deciphering zero bytes yields the keystream; the same s is fed to the model each time, so
    // each call is checked against the permutation the previous call left.
    rc4.Decrypt(got.data(), got.data(), n);
    EXPECT_EQ(Hex(got), Hex(ModelKeystream(s, n)));
  }
}

TEST(RC4State, ResetRewindsToTheKeyedPermutation) {
  const Bytes key = {0xC1, 0x09, 0x16, 0x39, 0x08, 0xEB, 0xE5, 0x1D};
  TRC4 rc4;
  rc4.Init(key.data(), 64, nullptr);
  Bytes first(100, 0), second(100, 0), again(100, 0);
  rc4.Encrypt(first.data(), first.data(), first.size());
  rc4.Encrypt(second.data(), second.data(), second.size());
  // The second run differs because the permutation kept what the first run did to it.
  EXPECT_NE(Hex(first), Hex(second));
  // Reset must restore the permutation as it stood right after Init, so the next 100 bytes repeat
  // the first.
  rc4.Reset();
  rc4.Encrypt(again.data(), again.data(), again.size());
  EXPECT_EQ(Hex(first), Hex(again));

  // Deciphering after Reset undoes enciphering; in place works too.
  const std::string text = "plain text of some length, not a block multiple";
  Bytes data(text.begin(), text.end());
  rc4.Reset();
  rc4.Encrypt(data.data(), data.data(), data.size());
  // Without this Reset, deciphering would use keystream that continues past the enciphering and
  // would not restore the text.
  rc4.Reset();
  rc4.Decrypt(data.data(), data.data(), data.size());
  EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

TEST(RC4State, BurnLeavesItUnkeyed) {
  const Bytes key(16, 0x5A);
  TRC4 rc4;
  rc4.Init(key.data(), 128, nullptr);
  rc4.Burn();
  EXPECT_FALSE(rc4.Initialized());
  std::uint8_t byte = 0;
  try {
    rc4.Decrypt(&byte, &byte, 1);
    ADD_FAILURE() << "Decrypt after Burn did not raise";
  } catch (const ECipherError& e) {
    EXPECT_EQ(ToUtf8(e.Message()), "Cipher not initialized");
  }
  // Reset also needs a keyed cipher, since there is no keyed permutation left to rewind to.
  EXPECT_THROW(rc4.Reset(), ECipherError);
  // Keyed again, it is the same cipher as a fresh one.
  rc4.Init(key.data(), 128, nullptr);
  Bytes a(32, 0), b(32, 0);
  rc4.Encrypt(a.data(), a.data(), a.size());
  TRC4 fresh;
  fresh.Init(key.data(), 128, nullptr);
  fresh.Encrypt(b.data(), b.data(), b.size());
  // Burn followed by Init must leave no trace of the earlier state.
  EXPECT_EQ(Hex(a), Hex(b));
}

}  // namespace
}  // namespace stp
