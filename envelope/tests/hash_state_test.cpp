// The life cycle every hash shares: initialisation checks, wiping by Final
// and Burn, and feeding in pieces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/errors.h"
#include "envelope/haval.h"
#include "envelope/md5.h"
#include "envelope/sha1.h"
#include "envelope/sha256.h"
#include "envelope/sha512.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

// bits is the expected digest size, compared with GetHashSize.
struct HashKind {
  const char* name;
  std::function<std::unique_ptr<THash>()> make;
  int bits;
};

// Lets gtest print a parameter by its name.
std::ostream& operator<<(std::ostream& os, const HashKind& k) { return os << k.name; }

const HashKind kKinds[] = {
    {"HAVAL", [] { return std::make_unique<THaval>(); }, 256},
    {"MD5", [] { return std::make_unique<TMD5>(); }, 128},
    {"SHA1", [] { return std::make_unique<TSHA1>(); }, 160},
    {"SHA256", [] { return std::make_unique<TSHA256>(); }, 256},
    {"SHA512", [] { return std::make_unique<TSHA512>(); }, 512},
};

// Runs one full Init, Update, Final cycle; the output holds GetHashSize() / 8 bytes, for example
// 32 for SHA256.
std::vector<std::uint8_t> Digest(THash& h, const std::vector<std::uint8_t>& msg) {
  std::vector<std::uint8_t> d(h.GetHashSize() / 8);
  h.Init();
  h.Update(msg.data(), msg.size());
  h.Final(d.data());
  return d;
}

// Passes only if f throws EHashError with this exact message; returning normally records a
// failure.
void ExpectNotInitialized(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no error raised";
  } catch (const EHashError& e) {
    EXPECT_EQ(e.Message(), u"Hash not initialized");
  }
}

class HashLifeCycle : public ::testing::TestWithParam<HashKind> {};

TEST_P(HashLifeCycle, DigestSizeIsTheCatalogueValue) {
  EXPECT_EQ(GetParam().make()->GetHashSize(), GetParam().bits);
}

TEST_P(HashLifeCycle, UninitialisedHashRefusesUpdateAndFinal) {
  auto h = GetParam().make();
  std::uint8_t buf[64] = {};
  EXPECT_FALSE(h->Initialized());
  ExpectNotInitialized([&] { h->Update(buf, 1); });
  // A zero-length update and an empty string still throw, so the initialisation check comes before
  // any length check.
  ExpectNotInitialized([&] { h->Update(buf, 0); });
  ExpectNotInitialized([&] { h->UpdateStr(u""); });
  ExpectNotInitialized([&] { h->Final(buf); });
}

TEST_P(HashLifeCycle, FinalAndBurnLeaveTheHashUninitialised) {
  auto h = GetParam().make();
  // 64 bytes fits the largest digest, SHA512's 512 bits.
  std::uint8_t d[64];
  h->Init();
  h->UpdateStr(u"abc");
  h->Final(d);
  EXPECT_FALSE(h->Initialized());
  // Final ends the digest just as Burn does, so a second Final throws.
  ExpectNotInitialized([&] { h->Final(d); });
  h->Init();
  h->Burn();
  EXPECT_FALSE(h->Initialized());
  ExpectNotInitialized([&] { h->UpdateStr(u"x"); });
}

TEST_P(HashLifeCycle, InitStartsAFreshDigest) {
  auto h = GetParam().make();
  const std::vector<std::uint8_t> msg = {'a', 'b', 'c'};
  // The reference digest comes from a separate, never-used object.
  const auto fresh = Digest(*GetParam().make(), msg);
  h->Init();
  // Init must drop whatever was fed in before it.
  h->UpdateStr(u"left over from an abandoned digest");
  EXPECT_EQ(Digest(*h, msg), fresh);
  // Burn in the middle of a digest, then a whole new one.
  h->Init();
  h->Update(msg.data(), 2);
  h->Burn();
  EXPECT_EQ(Digest(*h, msg), fresh);
}

TEST_P(HashLifeCycle, PiecesGiveTheSameDigestAsOneUpdate) {
  std::mt19937 rng(1234);
  // Lengths around the 64- and 128-byte blocks and their padding limits.
  for (std::size_t len : {0, 1, 55, 56, 63, 64, 65, 111, 112, 117, 118, 119, 127, 128, 129, 1000}) {
    SCOPED_TRACE(len);
    const auto msg = test::RandomBytes(rng, len);
    const auto whole = Digest(*GetParam().make(), msg);
    auto h = GetParam().make();
    std::vector<std::uint8_t> d(h->GetHashSize() / 8);
    h->Init();
    for (std::size_t pos = 0; pos < len;) {
      // Piece sizes run from 0 to 69 and can be zero; min keeps the last piece inside the message.
      const std::size_t n = std::min<std::size_t>(len - pos, rng() % 70);
      h->Update(msg.data() + pos, n);
      pos += n;
    }
    h->Final(d.data());
    EXPECT_EQ(test::Hex(d), test::Hex(whole));
  }
}

TEST_P(HashLifeCycle, UpdateStrFeedsUtf16LittleEndianBytes) {
  // Longer than UpdateStr's internal slice, with units above 0xFF and U+0000.
  std::u16string text;
  // i * 97 wraps within 16 bits; two of every three units get 0x4E00 added, so most units exceed
  // 0xFF. The 700 units make 1400 bytes, and the appended U+0000 must be hashed instead of ending
  // the text.
  for (int i = 0; i < 700; ++i) text += static_cast<char16_t>(i * 97 + (i % 3 == 0 ? 0 : 0x4e00));
  text += u'\0';
  std::vector<std::uint8_t> bytes;
  // Each unit becomes two bytes, low byte first.
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  auto h = GetParam().make();
  std::vector<std::uint8_t> d(h->GetHashSize() / 8);
  h->Init();
  h->UpdateStr(text);
  h->Final(d.data());
  EXPECT_EQ(test::Hex(d), test::Hex(Digest(*GetParam().make(), bytes)));
}

// Names each instantiation after its kind.
INSTANTIATE_TEST_SUITE_P(AllHashes, HashLifeCycle, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stp
