// MD5 and the SHA family against libgcrypt, an independent implementation,
// on seeded random messages of every length up to a few blocks and beyond.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <memory>

#include "envelope/md5.h"
#include "envelope/sha1.h"
#include "envelope/sha256.h"
#include "envelope/sha512.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

template <class H>
void CompareWithGcrypt(int algo, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (int i = 0; i < 30; ++i) lengths.push_back(rng() % 20000);
  for (std::size_t len : lengths) {
    const auto msg = test::RandomBytes(rng, len);
    H h;
    std::vector<std::uint8_t> ours(h.GetHashSize() / 8), theirs(gcry_md_get_algo_dlen(algo));
    h.Init();
    h.Update(msg.data(), msg.size());
    h.Final(ours.data());
    gcry_md_hash_buffer(algo, theirs.data(), msg.data(), msg.size());
    ASSERT_EQ(test::Hex(ours), test::Hex(theirs)) << "length " << len;
  }
}

TEST(HashAgainstGcrypt, MD5) { CompareWithGcrypt<TMD5>(GCRY_MD_MD5, 1); }
TEST(HashAgainstGcrypt, SHA1) { CompareWithGcrypt<TSHA1>(GCRY_MD_SHA1, 2); }
TEST(HashAgainstGcrypt, SHA256) { CompareWithGcrypt<TSHA256>(GCRY_MD_SHA256, 3); }
TEST(HashAgainstGcrypt, SHA512) { CompareWithGcrypt<TSHA512>(GCRY_MD_SHA512, 4); }

}  // namespace
}  // namespace stp
