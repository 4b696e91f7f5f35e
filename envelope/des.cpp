/*
 * Implements DES and two- or three-key Triple DES, in the forward direction only. ScheduleKey
 * turns an 8-byte key into sixteen rounds of eight 6-bit subkeys. Crypt runs the initial
 * permutation, sixteen Feistel rounds and the final permutation. Triple DES chains three Crypt
 * passes, and the middle one has its round order reversed so that it deciphers. Permute drives all
 * the bit permutations from position tables, and the S-boxes are folded together with P into kSP
 * at compile time.
 */
#include "envelope/des.h"

#include <array>
#include <bit>
#include <utility>

namespace stp {

namespace {

// Bit positions count from 1 at the most significant end, as in FIPS 46-3.

// clang-format off
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17,  9, 1,
    59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5,
    63, 55, 47, 39, 31, 23, 15, 7,
};

// Positions 8, 16, ..., 64 are left out, so the low bit of every key byte is ignored.
constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17,  9,
     1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27,
    19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
     7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29,
    21, 13,  5, 28, 20, 12,  4,
};

constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24,  1,  5,
     3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8,
    16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32,
};

// The shifts add up to 28, so C and D are back where they started after round 16.
constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// The permutation P applied to the S-box outputs.
constexpr std::uint8_t kPermutationP[32] = {
    16,  7, 20, 21,
    29, 12, 28, 17,
     1, 15, 23, 26,
     5, 18, 31, 10,
     2,  8, 24, 14,
    32, 27,  3,  9,
    19, 13, 30,  6,
    22, 11,  4, 25,
};

// S1..S8, four rows of sixteen each.
constexpr std::uint8_t kSBox[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11},
};
// clang-format on

// Output bit i (from the top) of an outBits-wide result is input bit table[i]
// of an inBits-wide value.
template <typename Table>
constexpr std::uint64_t Permute(std::uint64_t in, int inBits, const Table& table) {
  std::uint64_t out = 0;
  // Example: a first entry of 58 makes the top output bit (in >> 6) & 1 of a 64-bit input.
  for (std::uint8_t from : table) out = (out << 1) | ((in >> (inBits - from)) & 1);
  return out;
}

// The final permutation, the inverse of the initial one.
constexpr std::array<std::uint8_t, 64> kFinalPermutation = [] {
  std::array<std::uint8_t, 64> inverse{};
  // IP's first entry is 58, so output bit 58 of the final permutation comes from input bit 1.
  for (int i = 0; i < 64; ++i)
    inverse[kInitialPermutation[i] - 1] = static_cast<std::uint8_t>(i + 1);
  return inverse;
}();

// S-box s followed by P: for each 6-bit input, the S-box's four output bits
// already moved to where P puts them, so a round is eight lookups and ORs.
constexpr std::array<std::array<std::uint32_t, 64>, 8> kSP = [] {
  std::array<std::array<std::uint32_t, 64>, 8> sp{};
  for (int s = 0; s < 8; ++s) {
    for (int v = 0; v < 64; ++v) {
      // The outer two bits of the 6-bit input pick the row and the middle four pick the column: v
      // 33 (100001) gives row 3, column 0.
      const int row = ((v >> 4) & 2) | (v & 1);
      const int column = (v >> 1) & 15;
      const std::uint64_t nibble = kSBox[s][row * 16 + column];
      // Shifting by 28 - 4s puts the nibble at bits 4s+1 to 4s+4 from the top, where S-box s
      // writes before P.
      sp[s][v] = static_cast<std::uint32_t>(Permute(nibble << (28 - 4 * s), 32, kPermutationP));
    }
  }
  return sp;
}();

std::uint32_t RoundFunction(std::uint32_t r, const std::uint8_t* roundKey) {
  std::uint32_t out = 0;
  // For s 0 the rotation is by 31, which brings bit 32 to the top, so the chunk is bits 32 and 1
  // to 5; for s 7 it is 27, giving bits 28 to 32 and 1. The subkey piece is XORed in before the
  // lookup.
  for (int s = 0; s < 8; ++s) {
    // Expansion E: S-box s sees bits 4s .. 4s+5 of R, wrapping round.
    const std::uint32_t chunk = (std::rotl(r, (4 * s + 31) % 32) >> 26) & 63;
    out |= kSP[s][chunk ^ roundKey[s]];
  }
  return out;
}

void ScheduleKey(const std::uint8_t* key, TDesRoundKeys& roundKeys) {
  std::uint64_t k = 0;
  // The eight key bytes are read big-endian, key[0] on top.
  for (int i = 0; i < 8; ++i) k = (k << 8) | key[i];
  const std::uint64_t cd = Permute(k, 64, kPermutedChoice1);
  // C is the top 28 of the 56 bits and D the low 28.
  std::uint32_t c = static_cast<std::uint32_t>(cd >> 28),
                d = static_cast<std::uint32_t>(cd & 0xFFFFFFF);
  for (int r = 0; r < 16; ++r) {
    const int n = kKeyShifts[r];
    c = ((c << n) | (c >> (28 - n))) & 0xFFFFFFF;
    d = ((d << n) | (d >> (28 - n))) & 0xFFFFFFF;
    const std::uint64_t sub = Permute((std::uint64_t{c} << 28) | d, 56, kPermutedChoice2);
    // Piece s is bits 6s+1 to 6s+6 from the top of the 48, so piece 0 shifts down by 42.
    for (int s = 0; s < 8; ++s)
      roundKeys[r][s] = static_cast<std::uint8_t>((sub >> (42 - 6 * s)) & 63);
  }
}

// Swaps round r with round 15 - r; running Crypt with the reversed keys deciphers, which the
// middle Triple DES pass relies on.
void ReverseRounds(TDesRoundKeys& roundKeys) {
  for (int r = 0; r < 8; ++r) {
    for (int s = 0; s < 8; ++s) std::swap(roundKeys[r][s], roundKeys[15 - r][s]);
  }
}

std::uint64_t Crypt(std::uint64_t block, const TDesRoundKeys& roundKeys) {
  const std::uint64_t permuted = Permute(block, 64, kInitialPermutation);
  std::uint32_t l = static_cast<std::uint32_t>(permuted >> 32),
                r = static_cast<std::uint32_t>(permuted);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t t = r;
    r = l ^ RoundFunction(r, roundKeys[i]);
    l = t;
  }
  // The halves leave swapped.
  return Permute((std::uint64_t{r} << 32) | l, 64, kFinalPermutation);
}

std::uint64_t LoadBlock(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

void StoreBlock(std::uint8_t* p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

}  // namespace

TDES::~TDES() {
  if (fInitialized) Burn();
}

void TDES::ExpandKey(const std::uint8_t* Key, int Size) {
  std::uint8_t padded[8] = {};
  // Size / 8 bytes are used and the rest of the 8 stay zero; Size 4 gives an all-zero key.
  for (int i = 0; i < Size / 8; ++i) padded[i] = Key[i];
  ScheduleKey(padded, FRoundKeys);
  SecureFill(padded, sizeof padded, 0);
}

void TDES::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  StoreBlock(Out, Crypt(LoadBlock(In), FRoundKeys));
}

void TDES::WipeKeySchedule() { SecureFill(FRoundKeys, sizeof FRoundKeys, 0); }

T3DES::~T3DES() {
  if (fInitialized) Burn();
}

void T3DES::ExpandKey(const std::uint8_t* Key, int Size) {
  std::uint8_t padded[24] = {};
  for (int i = 0; i < Size / 8; ++i) padded[i] = Key[i];
  ScheduleKey(padded, FRoundKeys[0]);
  ScheduleKey(padded + 8, FRoundKeys[1]);
  // The middle pass deciphers, which gives encrypt-decrypt-encrypt.
  ReverseRounds(FRoundKeys[1]);
  // Keys of 128 bits or fewer reuse the first key as the third (the two-key form); Size 132 copies
  // 16 bytes but takes the third key from bytes 16 to 23, which stay zero.
  ScheduleKey(Size > 128 ? padded + 16 : padded, FRoundKeys[2]);
  SecureFill(padded, sizeof padded, 0);
}

void T3DES::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint64_t block = LoadBlock(In);
  // The passes run in array order: first key forward, second reversed, third forward.
  for (const auto& roundKeys : FRoundKeys) block = Crypt(block, roundKeys);
  StoreBlock(Out, block);
}

void T3DES::WipeKeySchedule() { SecureFill(FRoundKeys, sizeof FRoundKeys, 0); }

}  // namespace stp
