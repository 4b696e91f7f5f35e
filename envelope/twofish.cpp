#include "envelope/twofish.h"

#include <array>
#include <bit>

#include "envelope/cipher_bits.h"

namespace stp {

namespace {

using Table256 = std::array<std::uint8_t, 256>;

// The fixed permutations q0 and q1, each built from four 4-bit tables.
constexpr std::uint8_t kQNibbles[2][4][16] = {
    {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
    {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}},
};

constexpr int Ror4(int x) { return ((x >> 1) | (x << 3)) & 15; }

constexpr Table256 MakeQ(const std::uint8_t (&t)[4][16]) {
  Table256 q{};
  for (int x = 0; x < 256; ++x) {
    int a = x >> 4, b = x & 15;
    int a1 = a ^ b, b1 = (a ^ Ror4(b) ^ (8 * a)) & 15;
    a = t[0][a1];
    b = t[1][b1];
    a1 = a ^ b;
    b1 = (a ^ Ror4(b) ^ (8 * a)) & 15;
    q[x] = static_cast<std::uint8_t>(16 * t[3][b1] + t[2][a1]);
  }
  return q;
}

constexpr std::array<Table256, 2> kQ = {MakeQ(kQNibbles[0]), MakeQ(kQNibbles[1])};

// Multiplication in GF(2^8) modulo the given primitive polynomial.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b, unsigned polynomial) {
  unsigned product = 0, x = a;
  for (; b; b >>= 1) {
    if (b & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= polynomial;
  }
  return static_cast<std::uint8_t>(product);
}

constexpr unsigned kMdsPolynomial = 0x169;  // x^8 + x^6 + x^5 + x^3 + 1
constexpr unsigned kRsPolynomial = 0x14D;   // x^8 + x^6 + x^3 + x^2 + 1

constexpr std::uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B},
    {0x5B, 0xEF, 0xEF, 0x01},
    {0xEF, 0x5B, 0x01, 0xEF},
    {0xEF, 0x01, 0xEF, 0x5B},
};

constexpr std::uint8_t kRs[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

// Column j of the MDS matrix times a byte, as a little-endian word: the
// share of input byte j in the product.
constexpr std::array<std::array<std::uint32_t, 256>, 4> kMdsColumn = [] {
  std::array<std::array<std::uint32_t, 256>, 4> columns{};
  for (int j = 0; j < 4; ++j) {
    for (int y = 0; y < 256; ++y) {
      std::uint32_t w = 0;
      for (int row = 0; row < 4; ++row) {
        w |= std::uint32_t{Multiply(kMds[row][j], static_cast<std::uint8_t>(y), kMdsPolynomial)}
             << (8 * row);
      }
      columns[j][y] = w;
    }
  }
  return columns;
}();

// Which q each byte of h passes through, stage by stage: the first two
// stages only exist for 256- and 192-bit keys, each stage but the last is
// followed by the XOR with a byte of the list L.
constexpr std::uint8_t kQOrder[4][5] = {
    {1, 1, 0, 0, 1},
    {0, 1, 1, 0, 0},
    {0, 0, 0, 1, 1},
    {1, 0, 1, 1, 0},
};

// Byte j of h(X, L) before the MDS multiplication, for a list of k words.
std::uint8_t HByte(int j, std::uint8_t x, const std::uint32_t* list, int k) {
  std::uint8_t y = x;
  for (int stage = 4 - k; stage < 4; ++stage) {
    y = kQ[kQOrder[j][stage]][y] ^ static_cast<std::uint8_t>(list[3 - stage] >> (8 * j));
  }
  return kQ[kQOrder[j][4]][y];
}

std::uint32_t H(std::uint32_t x, const std::uint32_t* list, int k) {
  std::uint32_t out = 0;
  for (int j = 0; j < 4; ++j) {
    out ^= kMdsColumn[j][HByte(j, static_cast<std::uint8_t>(x >> (8 * j)), list, k)];
  }
  return out;
}

}  // namespace

TTwofish::~TTwofish() {
  if (fInitialized) Burn();
}

void TTwofish::ExpandKey(const std::uint8_t* Key, int Size) {
  std::uint8_t padded[32] = {};
  for (int i = 0; i < Size / 8; ++i) padded[i] = Key[i];
  const int k = Size <= 128 ? 2 : Size <= 192 ? 3 : 4;  // key length in 64-bit words

  std::uint32_t even[4] = {}, odd[4] = {}, sbox[4] = {};
  for (int i = 0; i < k; ++i) {
    even[i] = LoadLE32(padded + 8 * i);
    odd[i] = LoadLE32(padded + 8 * i + 4);
    // S_i = RS * (m[8i] .. m[8i+7]); the list for g runs S_(k-1) .. S_0.
    std::uint32_t s = 0;
    for (int row = 0; row < 4; ++row) {
      std::uint8_t acc = 0;
      for (int col = 0; col < 8; ++col)
        acc ^= Multiply(kRs[row][col], padded[8 * i + col], kRsPolynomial);
      s |= std::uint32_t{acc} << (8 * row);
    }
    sbox[k - 1 - i] = s;
  }

  constexpr std::uint32_t rho = 0x01010101u;
  for (std::uint32_t i = 0; i < 20; ++i) {
    const std::uint32_t a = H(2 * i * rho, even, k);
    const std::uint32_t b = std::rotl(H((2 * i + 1) * rho, odd, k), 8);
    FSubkeys[2 * i] = a + b;
    FSubkeys[2 * i + 1] = std::rotl(a + 2 * b, 9);
  }

  for (int j = 0; j < 4; ++j) {
    for (int x = 0; x < 256; ++x) {
      FSBox[j][x] = kMdsColumn[j][HByte(j, static_cast<std::uint8_t>(x), sbox, k)];
    }
  }

  SecureFill(padded, sizeof padded, 0);
  SecureFill(even, sizeof even, 0);
  SecureFill(odd, sizeof odd, 0);
  SecureFill(sbox, sizeof sbox, 0);
}

std::uint32_t TTwofish::G(std::uint32_t x) const {
  return FSBox[0][x & 0xFF] ^ FSBox[1][(x >> 8) & 0xFF] ^ FSBox[2][(x >> 16) & 0xFF] ^
         FSBox[3][x >> 24];
}

void TTwofish::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint32_t r[4];
  for (int i = 0; i < 4; ++i) r[i] = LoadLE32(In + 4 * i) ^ FSubkeys[i];
  for (int round = 0; round < 16; ++round) {
    const std::uint32_t t0 = G(r[0]);
    const std::uint32_t t1 = G(std::rotl(r[1], 8));
    const std::uint32_t f0 = t0 + t1 + FSubkeys[2 * round + 8];
    const std::uint32_t f1 = t0 + 2 * t1 + FSubkeys[2 * round + 9];
    const std::uint32_t n2 = std::rotr(r[2] ^ f0, 1);
    const std::uint32_t n3 = std::rotl(r[3], 1) ^ f1;
    r[2] = r[0];
    r[3] = r[1];
    r[0] = n2;
    r[1] = n3;
  }
  // The last round's swap is undone by taking the halves crosswise.
  StoreLE32(Out, r[2] ^ FSubkeys[4]);
  StoreLE32(Out + 4, r[3] ^ FSubkeys[5]);
  StoreLE32(Out + 8, r[0] ^ FSubkeys[6]);
  StoreLE32(Out + 12, r[1] ^ FSubkeys[7]);
}

void TTwofish::WipeKeySchedule() {
  SecureFill(FSubkeys, sizeof FSubkeys, 0);
  SecureFill(FSBox, sizeof FSBox, 0);
}

}  // namespace stp
