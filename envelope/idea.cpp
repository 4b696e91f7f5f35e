/*
 * Computes IDEA block encryption. ExpandKey zero-pads the key to 128 bits and derives 52 subkeys
 * from it. EncryptBlock reads those subkeys as eight rounds of six plus a four-subkey output step,
 * over the block taken as four big-endian 16-bit words. WipeKeySchedule zeroes the subkeys.
 */
#include "envelope/idea.h"

namespace stp {

namespace {

// Multiplication modulo 2^16 + 1, where the word 0 stands for 2^16.
std::uint16_t Mul(std::uint16_t a, std::uint16_t b) {
  // Word 0 is 2^16, which is -1 modulo 2^16 + 1, so the product is -b, that is 2^16 + 1 - b, and
  // as a 16-bit word that is 1 - b; for a = b = 0 this gives 1.
  if (a == 0) return static_cast<std::uint16_t>(1 - b);
  if (b == 0) return static_cast<std::uint16_t>(1 - a);
  const std::uint32_t p = std::uint32_t{a} * b;
  // With p = hi * 2^16 + lo, the result is lo - hi; when lo < hi the 16-bit difference wraps, and
  // the added 1 makes up for the modulus being 2^16 + 1 rather than 2^16.
  const std::uint32_t lo = p & 0xFFFF, hi = p >> 16;
  // 2^16 = -1 modulo 2^16 + 1.
  return static_cast<std::uint16_t>(lo - hi + (lo < hi ? 1 : 0));
}

std::uint16_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void Store16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

}  // namespace

TIdea::~TIdea() {
  if (fInitialized) Burn();
}

void TIdea::ExpandKey(const std::uint8_t* Key, int Size) {
  std::uint8_t padded[16] = {};
  // Size is in bits and only whole bytes are copied, so a 64-bit key expands exactly as that key
  // followed by eight zero bytes.
  for (int i = 0; i < Size / 8; ++i) padded[i] = Key[i];

  // The 128-bit key as two halves; each group of eight subkeys is the key
  // turned 25 bits further to the left.
  std::uint64_t hi = 0, lo = 0;
  for (int i = 0; i < 8; ++i) {
    hi = (hi << 8) | padded[i];
    lo = (lo << 8) | padded[8 + i];
  }
  for (int i = 0; i < 52; ++i) {
    // Before subkeys 8, 16, ..., 48 the 128-bit key hi:lo is rotated left by 25 bits across both
    // halves.
    if (i > 0 && i % 8 == 0) {
      const std::uint64_t h = (hi << 25) | (lo >> 39);
      lo = (lo << 25) | (hi >> 39);
      hi = h;
    }
    const int part = i % 8;
    const std::uint64_t half = part < 4 ? hi : lo;
    // Parts 0-3 take hi's 16-bit words from the top down and parts 4-7 take lo's; for example,
    // part 5 is lo shifted right by 32.
    FSubkeys[i] = static_cast<std::uint16_t>(half >> (48 - 16 * (part % 4)));
  }

  SecureFill(padded, sizeof padded, 0);
  SecureFill(&hi, sizeof hi, 0);
  SecureFill(&lo, sizeof lo, 0);
}

void TIdea::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint16_t x1 = Load16(In), x2 = Load16(In + 2), x3 = Load16(In + 4), x4 = Load16(In + 6);
  const std::uint16_t* z = FSubkeys;
  // After the eight rounds z points at subkey 48, the first of the output step's four.
  for (int round = 0; round < 8; ++round, z += 6) {
    x1 = Mul(x1, z[0]);
    x2 = static_cast<std::uint16_t>(x2 + z[1]);
    x3 = static_cast<std::uint16_t>(x3 + z[2]);
    x4 = Mul(x4, z[3]);
    const std::uint16_t t0 = Mul(x1 ^ x3, z[4]);
    const std::uint16_t t1 = Mul(static_cast<std::uint16_t>(t0 + (x2 ^ x4)), z[5]);
    const std::uint16_t t2 = static_cast<std::uint16_t>(t0 + t1);
    x1 ^= t1;
    x4 ^= t2;
    // The middle words swap places after every round.
    const std::uint16_t nx2 = x3 ^ t1;
    x3 = x2 ^ t2;
    x2 = nx2;
  }
  // The output transformation undoes the last swap.
  Store16(Out, Mul(x1, z[0]));
  Store16(Out + 2, static_cast<std::uint16_t>(x3 + z[1]));
  Store16(Out + 4, static_cast<std::uint16_t>(x2 + z[2]));
  Store16(Out + 6, Mul(x4, z[3]));
}

void TIdea::WipeKeySchedule() { SecureFill(FSubkeys, sizeof FSubkeys, 0); }

}  // namespace stp
