/*
 * Computes SHA-256 in the same Init, Compress, Final order as the other block hashes. Init loads
 * kSha256Initial, and Compress expands each block into 64 schedule words and runs 64 rounds over
 * eight working words. Final pads with 0x80 and a 64-bit bit length, emits 32 bytes big-endian,
 * then wipes the state.
 */
#include "envelope/sha256.h"

#include "envelope/hash_bits.h"

namespace stp {

using namespace hashing;
namespace {

#include "envelope/sha256_constants.inc"

}  // namespace

void TSHA256::Init() {
  Burn();
  for (int i = 0; i < 8; ++i) fState[i] = kSha256Initial[i];
  StartMessage();
}

void TSHA256::Compress(const std::uint8_t* Block) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE32(Block + 4 * t);
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = RotR32(w[t - 15], 7) ^ RotR32(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = RotR32(w[t - 2], 17) ^ RotR32(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t v[8];
  for (int i = 0; i < 8; ++i) v[i] = fState[i];
  for (int t = 0; t < 64; ++t) {
    // a and e alias v[0] and v[4], and every use of them comes before the shift, so each round
    // reads its starting values.
    const std::uint32_t& a = v[0];
    const std::uint32_t& e = v[4];
    const std::uint32_t big1 = RotR32(e, 6) ^ RotR32(e, 11) ^ RotR32(e, 25);
    const std::uint32_t ch = (e & v[5]) ^ (~e & v[6]);
    const std::uint32_t t1 = v[7] + big1 + ch + kSha256Rounds[t] + w[t];
    const std::uint32_t big0 = RotR32(a, 2) ^ RotR32(a, 13) ^ RotR32(a, 22);
    const std::uint32_t maj = (a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]);
    const std::uint32_t t2 = big0 + maj;
    // Shifting v up one place moves a into b and so on through g into h; then e becomes old d plus
    // t1, and a becomes t1 plus t2.
    for (int i = 7; i > 0; --i) v[i] = v[i - 1];
    v[4] += t1;
    v[0] = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) fState[i] += v[i];
  // The schedule and working words are wiped so no block-derived values stay on the stack.
  SecureFill(w, sizeof w, 0);
  SecureFill(v, sizeof v, 0);
}

void TSHA256::Final(std::uint8_t* Digest) {
  RequireInit();
  std::uint8_t length[8];
  StoreBE64(length, MessageBytes() * 8);
  FinishMessage(0x80, length, sizeof length);
  for (int i = 0; i < 8; ++i) StoreBE32(Digest + 4 * i, fState[i]);
  Burn();
}

void TSHA256::WipeState() { SecureFill(fState, sizeof fState, 0); }

}  // namespace stp
