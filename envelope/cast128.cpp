/*
 * Expands a CAST-128 key into sixteen masking and sixteen rotation subkeys and enciphers 64-bit
 * blocks with them; there is no block decryption, because the shared CFB code only ever enciphers
 * blocks. ExpandKey runs HalfSchedule twice over the zero-padded key. The first run gives the
 * masking keys and the second the rotation keys. EncryptBlock reads both, together with the round
 * count ExpandKey chose.
 */
#include "envelope/cast128.h"

#include <bit>

#include "envelope/cast_sboxes.h"
#include "envelope/cipher_bits.h"

namespace stp {

namespace {

const auto& S1 = kCastSBox[0];
const auto& S2 = kCastSBox[1];
const auto& S3 = kCastSBox[2];
const auto& S4 = kCastSBox[3];
const auto& S5 = kCastSBox[4];
const auto& S6 = kCastSBox[5];
const auto& S7 = kCastSBox[6];
const auto& S8 = kCastSBox[7];

// The key schedule works on two 16-byte registers, x and z, held as four
// big-endian words each; Byte(r, 0xD) is byte xD of the published text.
std::uint8_t Byte(const std::uint32_t* r, int k) { return ByteBE(r[k / 4], k % 4); }

// Each later z word reads bytes of z words already written (z[1] reads z[0]), so the order of
// these four lines matters and x and z must be distinct arrays.
void XToZ(const std::uint32_t* x, std::uint32_t* z) {
  z[0] = x[0] ^ S5[Byte(x, 0xD)] ^ S6[Byte(x, 0xF)] ^ S7[Byte(x, 0xC)] ^ S8[Byte(x, 0xE)] ^
         S7[Byte(x, 0x8)];
  z[1] = x[2] ^ S5[Byte(z, 0x0)] ^ S6[Byte(z, 0x2)] ^ S7[Byte(z, 0x1)] ^ S8[Byte(z, 0x3)] ^
         S8[Byte(x, 0xA)];
  z[2] = x[3] ^ S5[Byte(z, 0x7)] ^ S6[Byte(z, 0x6)] ^ S7[Byte(z, 0x5)] ^ S8[Byte(z, 0x4)] ^
         S5[Byte(x, 0x9)];
  z[3] = x[1] ^ S5[Byte(z, 0xA)] ^ S6[Byte(z, 0x9)] ^ S7[Byte(z, 0xB)] ^ S8[Byte(z, 0x8)] ^
         S6[Byte(x, 0xB)];
}

void ZToX(const std::uint32_t* z, std::uint32_t* x) {
  x[0] = z[2] ^ S5[Byte(z, 0x5)] ^ S6[Byte(z, 0x7)] ^ S7[Byte(z, 0x4)] ^ S8[Byte(z, 0x6)] ^
         S7[Byte(z, 0x0)];
  x[1] = z[0] ^ S5[Byte(x, 0x0)] ^ S6[Byte(x, 0x2)] ^ S7[Byte(x, 0x1)] ^ S8[Byte(x, 0x3)] ^
         S8[Byte(z, 0x2)];
  x[2] = z[1] ^ S5[Byte(x, 0x7)] ^ S6[Byte(x, 0x6)] ^ S7[Byte(x, 0x5)] ^ S8[Byte(x, 0x4)] ^
         S5[Byte(z, 0x1)];
  x[3] = z[3] ^ S5[Byte(x, 0xA)] ^ S6[Byte(x, 0x9)] ^ S7[Byte(x, 0xB)] ^ S8[Byte(x, 0x8)] ^
         S6[Byte(z, 0x3)];
}

// Which register bytes feed each of the sixteen subkeys of one half of the
// schedule: K = S5[a] ^ S6[b] ^ S7[c] ^ S8[d] ^ S(5 + k mod 4)[e]. Rows 0-3
// and 8-11 read z, rows 4-7 and 12-15 read x.
// clang-format off
constexpr std::uint8_t kTaps[16][5] = {
    {0x8,0x9,0x7,0x6,0x2}, {0xA,0xB,0x5,0x4,0x6}, {0xC,0xD,0x3,0x2,0x9}, {0xE,0xF,0x1,0x0,0xC},
    {0x3,0x2,0xC,0xD,0x8}, {0x1,0x0,0xE,0xF,0xD}, {0x7,0x6,0x8,0x9,0x3}, {0x5,0x4,0xA,0xB,0x7},
    {0x3,0x2,0xC,0xD,0x9}, {0x1,0x0,0xE,0xF,0xC}, {0x7,0x6,0x8,0x9,0x2}, {0x5,0x4,0xA,0xB,0x6},
    {0x8,0x9,0x7,0x6,0x3}, {0xA,0xB,0x5,0x4,0x7}, {0xC,0xD,0x3,0x2,0x8}, {0xE,0xF,0x1,0x0,0xD},
};
// clang-format on

std::uint32_t Subkey(const std::uint32_t* r, int k) {
  // The fifth term cycles S5 to S8 with k: k 0 and 4 use S5, k 5 uses S6.
  const std::uint8_t* t = kTaps[k];
  return S5[Byte(r, t[0])] ^ S6[Byte(r, t[1])] ^ S7[Byte(r, t[2])] ^ S8[Byte(r, t[3])] ^
         kCastSBox[4 + k % 4][Byte(r, t[4])];
}

// Sixteen subkeys; x carries over into the next call.
void HalfSchedule(std::uint32_t* x, std::uint32_t* z, std::uint32_t* out) {
  // z is scratch that the first XToZ overwrites, while the last ZToX leaves x ready for the next
  // call.
  XToZ(x, z);
  for (int k = 0; k < 4; ++k) out[k] = Subkey(z, k);
  ZToX(z, x);
  for (int k = 4; k < 8; ++k) out[k] = Subkey(x, k);
  XToZ(x, z);
  for (int k = 8; k < 12; ++k) out[k] = Subkey(z, k);
  ZToX(z, x);
  for (int k = 12; k < 16; ++k) out[k] = Subkey(x, k);
}

using cast::F1;
using cast::F2;
using cast::F3;

}  // namespace

TCast128::~TCast128() {
  if (fInitialized) Burn();
}

void TCast128::ExpandKey(const std::uint8_t* Key, int Size) {
  const int n = Size / 8;
  std::uint8_t padded[16] = {};
  for (int i = 0; i < n; ++i) padded[i] = Key[i];
  // n is the number of key bytes used: Size 80 and Size 84 both give 10 bytes and 12 rounds, Size
  // 88 gives 11 bytes and 16 rounds, and Size 4 gives no bytes, an all-zero key.
  FRounds = n <= 10 ? 12 : 16;

  std::uint32_t x[4], z[4], k[32];
  for (int i = 0; i < 4; ++i) x[i] = LoadBE32(padded + 4 * i);
  HalfSchedule(x, z, k);
  // The second half starts from the x the first half left, so these two calls cannot be swapped;
  // its words give only their low five bits as rotations.
  HalfSchedule(x, z, k + 16);
  for (int i = 0; i < 16; ++i) {
    FMasking[i] = k[i];
    FRotation[i] = static_cast<std::uint8_t>(k[16 + i] & 31);
  }

  SecureFill(padded, sizeof padded, 0);
  SecureFill(x, sizeof x, 0);
  SecureFill(z, sizeof z, 0);
  SecureFill(k, sizeof k, 0);
}

void TCast128::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint32_t l = LoadBE32(In), r = LoadBE32(In + 4);
  for (int i = 0; i < FRounds; ++i) {
    std::uint32_t f;
    // The round functions cycle F1, F2, F3: round 0 uses F1, round 3 F1 again, round 11 F3; with
    // 12 rounds the last four subkeys are never read.
    switch (i % 3) {
      case 0:
        f = F1(r, FMasking[i], FRotation[i]);
        break;
      case 1:
        f = F2(r, FMasking[i], FRotation[i]);
        break;
      default:
        f = F3(r, FMasking[i], FRotation[i]);
        break;
    }
    const std::uint32_t t = l;
    l = r;
    r = t ^ f;
  }
  StoreBE32(Out, r);
  StoreBE32(Out + 4, l);
}

void TCast128::WipeKeySchedule() {
  SecureFill(FMasking, sizeof FMasking, 0);
  SecureFill(FRotation, sizeof FRotation, 0);
  FRounds = 16;
}

}  // namespace stp
