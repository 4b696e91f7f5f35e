/*
 * Computes MD5. Init loads the four starting words, and Compress mixes each 64-byte block in 64
 * steps, four rounds of sixteen. Final pads with 0x80 and the little-endian bit length, writes the
 * 16-byte digest and wipes the state.
 */
#include "envelope/md5.h"

#include "envelope/hash_bits.h"

namespace stp {

using namespace hashing;
namespace {

#include "envelope/md5_constants.inc"

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void TMD5::Init() {
  Burn();
  fState[0] = 0x67452301u;
  fState[1] = 0xefcdab89u;
  fState[2] = 0x98badcfeu;
  fState[3] = 0x10325476u;
  StartMessage();
}

void TMD5::Compress(const std::uint8_t* Block) {
  std::uint32_t m[16];
  for (int i = 0; i < 16; ++i) m[i] = LoadLE32(Block + 4 * i);
  std::uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    std::uint32_t f;
    int g;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        // Rounds 1-3 read message words with a stride; for example, step 17 reads word (5 * 17 +
        // 1) % 16 = 6.
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
        break;
    }
    const std::uint32_t sum = a + f + kMd5Sines[i] + m[g];
    a = d;
    d = c;
    c = b;
    // Each step the registers move along: a takes d, d takes c, c takes b, and b gains the rotated
    // sum.
    b += RotL32(sum, kShifts[round][i % 4]);
  }
  fState[0] += a;
  fState[1] += b;
  fState[2] += c;
  fState[3] += d;
  SecureFill(m, sizeof m, 0);
}

void TMD5::Final(std::uint8_t* Digest) {
  RequireInit();
  std::uint8_t length[8];
  StoreLE64(length, MessageBytes() * 8);
  FinishMessage(0x80, length, sizeof length);
  for (int i = 0; i < 4; ++i) StoreLE32(Digest + 4 * i, fState[i]);
  Burn();
}

void TMD5::WipeState() { SecureFill(fState, sizeof fState, 0); }

}  // namespace stp
