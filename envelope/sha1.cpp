/*
 * Computes SHA-1: Init wipes the object and loads the five starting words, Compress folds one
 * 64-byte block into fState, and Final pads and writes 20 big-endian bytes before wiping again, so
 * Init must run before the next message.
 */
#include "envelope/sha1.h"

#include "envelope/hash_bits.h"

namespace stp {

using namespace hashing;
namespace {

#include "envelope/sha1_constants.inc"

}  // namespace

void TSHA1::Init() {
  Burn();
  fState[0] = 0x67452301u;
  fState[1] = 0xefcdab89u;
  fState[2] = 0x98badcfeu;
  fState[3] = 0x10325476u;
  fState[4] = 0xc3d2e1f0u;
  StartMessage();
}

void TSHA1::Compress(const std::uint8_t* Block) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE32(Block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = RotL32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3], e = fState[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f;
    if (t < 20) {
      f = (b & c) | (~b & d);
    } else if (t < 40 || t >= 60) {
      f = b ^ c ^ d;
    } else {
      f = (b & c) | (b & d) | (c & d);
    }
    // t / 20 picks one constant per group of twenty rounds, index 0 to 3.
    const std::uint32_t temp = RotL32(a, 5) + f + e + kSha1Rounds[t / 20] + w[t];
    e = d;
    d = c;
    c = RotL32(b, 30);
    b = a;
    a = temp;
  }
  fState[0] += a;
  fState[1] += b;
  fState[2] += c;
  fState[3] += d;
  fState[4] += e;
  SecureFill(w, sizeof w, 0);
}

void TSHA1::Final(std::uint8_t* Digest) {
  RequireInit();
  std::uint8_t length[8];
  // The bit length is stored big-endian and wraps modulo 2^64; for example, 3 bytes store 24.
  StoreBE64(length, MessageBytes() * 8);
  FinishMessage(0x80, length, sizeof length);
  for (int i = 0; i < 5; ++i) StoreBE32(Digest + 4 * i, fState[i]);
  Burn();
}

void TSHA1::WipeState() { SecureFill(fState, sizeof fState, 0); }

}  // namespace stp
