#include "envelope/haval.h"

#include "envelope/hash_bits.h"

namespace stp {

using namespace hashing;
namespace {

#include "envelope/haval_constants.inc"

// The five Boolean functions, arguments (x6, x5, x4, x3, x2, x1, x0).
inline std::uint32_t F1(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}
inline std::uint32_t F2(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}
inline std::uint32_t F3(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}
inline std::uint32_t F4(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^
         (x2 & x6) ^ x0;
}
inline std::uint32_t F5(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// The function of each pass with the word permutation of the five-pass
// variant applied; x[k] is the register playing x_k in the step.
std::uint32_t PassFunction(int pass, const std::uint32_t* x) {
  switch (pass) {
    case 0:
      return F1(x[3], x[4], x[1], x[0], x[5], x[2], x[6]);
    case 1:
      return F2(x[6], x[2], x[1], x[0], x[3], x[4], x[5]);
    case 2:
      return F3(x[2], x[6], x[0], x[4], x[3], x[1], x[5]);
    case 3:
      return F4(x[1], x[5], x[3], x[2], x[0], x[4], x[6]);
    default:
      return F5(x[2], x[5], x[0], x[6], x[4], x[3], x[1]);
  }
}

// Order in which each pass reads the 32 message words.
constexpr std::uint8_t kWordOrder[5][32] = {
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15},
};

// Version 1, five passes, 256-bit digest: the two bytes before the length.
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kPasses = 5;
constexpr unsigned kDigestBits = 256;

}  // namespace

void THaval::Init() {
  Burn();
  for (int i = 0; i < 8; ++i) fState[i] = kHavalInitial[i];
  StartMessage();
}

void THaval::Compress(const std::uint8_t* Block) {
  std::uint32_t w[32];
  for (int i = 0; i < 32; ++i) w[i] = LoadLE32(Block + 4 * i);
  std::uint32_t t[8];
  for (int i = 0; i < 8; ++i) t[i] = fState[i];
  for (int pass = 0; pass < 5; ++pass) {
    for (int step = 0; step < 32; ++step) {
      // Step s rewrites register 7 - s (mod 8); the seven before it in
      // falling order are x6 ... x0.
      const int r = 7 - (step & 7);
      std::uint32_t x[7];
      for (int k = 0; k < 7; ++k) x[k] = t[(r + 1 + k) & 7];
      const std::uint32_t f = PassFunction(pass, x);
      std::uint32_t sum = RotR32(f, 7) + RotR32(t[r], 11) + w[kWordOrder[pass][step]];
      if (pass > 0) sum += kHavalRounds[32 * (pass - 1) + step];
      t[r] = sum;
    }
  }
  for (int i = 0; i < 8; ++i) fState[i] += t[i];
  SecureFill(w, sizeof w, 0);
  SecureFill(t, sizeof t, 0);
}

void THaval::Final(std::uint8_t* Digest) {
  RequireInit();
  // Version, passes and digest length, then the 64-bit length in bits.
  std::uint8_t tail[10];
  tail[0] = static_cast<std::uint8_t>(((kDigestBits & 3) << 6) | (kPasses << 3) | kVersion);
  tail[1] = static_cast<std::uint8_t>(kDigestBits >> 2);
  StoreLE64(tail + 2, MessageBytes() * 8);
  FinishMessage(0x01, tail, sizeof tail);
  for (int i = 0; i < 8; ++i) StoreLE32(Digest + 4 * i, fState[i]);
  Burn();
}

void THaval::WipeState() { SecureFill(fState, sizeof fState, 0); }

}  // namespace stp
