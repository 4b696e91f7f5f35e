#include "envelope/rijndael.h"

#include <array>
#include <bit>

#include "envelope/cipher_bits.h"

namespace stp {

namespace {

// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t XTime(std::uint8_t a) {
  return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (; b; b >>= 1, a = XTime(a)) {
    if (b & 1) product ^= a;
  }
  return product;
}

constexpr std::uint8_t Inverse(std::uint8_t a) {
  // a^254 = a^-1 for a != 0, and 0 maps to 0 as the S-box wants.
  std::uint8_t result = 1;
  for (int bit = 7; bit >= 0; --bit) {
    result = Multiply(result, result);
    if ((254 >> bit) & 1) result = Multiply(result, a);
  }
  return result;
}

// The S-box: multiplicative inverse followed by the affine map of FIPS 197
// section 5.1.1.
constexpr std::array<std::uint8_t, 256> kSBox = [] {
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
    box[x] = static_cast<std::uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^
                                       std::rotl(b, 4) ^ 0x63);
  }
  return box;
}();

// SubBytes and MixColumns for a byte in row 0 of a column: the column
// (2s, s, s, 3s) as a big-endian word. Rows 1-3 use it rotated.
constexpr std::array<std::uint32_t, 256> kRoundTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kSBox[x];
    table[x] = (std::uint32_t{Multiply(s, 2)} << 24) | (std::uint32_t{s} << 16) |
               (std::uint32_t{s} << 8) | Multiply(s, 3);
  }
  return table;
}();

std::uint32_t SubWord(std::uint32_t w) {
  return (std::uint32_t{kSBox[ByteBE(w, 0)]} << 24) | (std::uint32_t{kSBox[ByteBE(w, 1)]} << 16) |
         (std::uint32_t{kSBox[ByteBE(w, 2)]} << 8) | kSBox[ByteBE(w, 3)];
}

}  // namespace

TRijndael::~TRijndael() {
  if (fInitialized) Burn();
}

void TRijndael::ExpandKey(const std::uint8_t* Key, int Size) {
  const int n = Size / 8;
  std::uint8_t padded[32] = {};
  for (int i = 0; i < n; ++i) padded[i] = Key[i];

  const int nk = n <= 16 ? 4 : n <= 24 ? 6 : 8;
  FRounds = nk + 6;
  const int words = 4 * (FRounds + 1);
  for (int i = 0; i < nk; ++i) FRoundKeys[i] = LoadBE32(padded + 4 * i);
  std::uint8_t rcon = 1;
  for (int i = nk; i < words; ++i) {
    std::uint32_t t = FRoundKeys[i - 1];
    if (i % nk == 0) {
      t = SubWord(std::rotl(t, 8)) ^ (std::uint32_t{rcon} << 24);
      rcon = XTime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      t = SubWord(t);
    }
    FRoundKeys[i] = FRoundKeys[i - nk] ^ t;
  }
  SecureFill(padded, sizeof padded, 0);
}

void TRijndael::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  const std::uint32_t* rk = FRoundKeys;
  std::uint32_t s[4];
  for (int c = 0; c < 4; ++c) s[c] = LoadBE32(In + 4 * c) ^ rk[c];

  // ShiftRows moves row r of column c to column c - r, so new column c takes
  // row r from old column c + r.
  for (int round = 1; round < FRounds; ++round) {
    rk += 4;
    std::uint32_t t[4];
    for (int c = 0; c < 4; ++c) {
      t[c] = kRoundTable[ByteBE(s[c], 0)] ^ std::rotr(kRoundTable[ByteBE(s[(c + 1) % 4], 1)], 8) ^
             std::rotr(kRoundTable[ByteBE(s[(c + 2) % 4], 2)], 16) ^
             std::rotr(kRoundTable[ByteBE(s[(c + 3) % 4], 3)], 24) ^ rk[c];
    }
    for (int c = 0; c < 4; ++c) s[c] = t[c];
  }

  rk += 4;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t w = (std::uint32_t{kSBox[ByteBE(s[c], 0)]} << 24) |
                            (std::uint32_t{kSBox[ByteBE(s[(c + 1) % 4], 1)]} << 16) |
                            (std::uint32_t{kSBox[ByteBE(s[(c + 2) % 4], 2)]} << 8) |
                            kSBox[ByteBE(s[(c + 3) % 4], 3)];
    StoreBE32(Out + 4 * c, w ^ rk[c]);
  }
}

void TRijndael::WipeKeySchedule() {
  SecureFill(FRoundKeys, sizeof FRoundKeys, 0);
  FRounds = 0;
}

}  // namespace stp
