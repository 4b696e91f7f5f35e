/*
 * Computes SHA-512 with 64-bit words over 128-byte blocks. Init loads kSha512Initial, and Compress
 * expands each block into 80 schedule words and runs 80 rounds over eight working words. Final
 * pads with 0x80 and a 128-bit bit length, emits 64 bytes big-endian, then wipes the state.
 */
#include "envelope/sha512.h"

#include "envelope/hash_bits.h"

namespace stp {

using namespace hashing;
namespace {

#include "envelope/sha512_constants.inc"

}  // namespace

void TSHA512::Init() {
  Burn();
  for (int i = 0; i < 8; ++i) fState[i] = kSha512Initial[i];
  StartMessage();
}

void TSHA512::Compress(const std::uint8_t* Block) {
  std::uint64_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE64(Block + 8 * t);
  for (int t = 16; t < 80; ++t) {
    // The rotation and shift counts differ from SHA-256 because the words are 64 bits wide.
    const std::uint64_t s0 = RotR64(w[t - 15], 1) ^ RotR64(w[t - 15], 8) ^ (w[t - 15] >> 7);
    const std::uint64_t s1 = RotR64(w[t - 2], 19) ^ RotR64(w[t - 2], 61) ^ (w[t - 2] >> 6);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint64_t v[8];
  for (int i = 0; i < 8; ++i) v[i] = fState[i];
  for (int t = 0; t < 80; ++t) {
    // Both references are read only before the shift below, so each round uses the values it
    // started with.
    const std::uint64_t& a = v[0];
    const std::uint64_t& e = v[4];
    const std::uint64_t big1 = RotR64(e, 14) ^ RotR64(e, 18) ^ RotR64(e, 41);
    const std::uint64_t ch = (e & v[5]) ^ (~e & v[6]);
    const std::uint64_t t1 = v[7] + big1 + ch + kSha512Rounds[t] + w[t];
    const std::uint64_t big0 = RotR64(a, 28) ^ RotR64(a, 34) ^ RotR64(a, 39);
    const std::uint64_t maj = (a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]);
    const std::uint64_t t2 = big0 + maj;
    for (int i = 7; i > 0; --i) v[i] = v[i - 1];
    v[4] += t1;
    v[0] = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) fState[i] += v[i];
  SecureFill(w, sizeof w, 0);
  SecureFill(v, sizeof v, 0);
}

void TSHA512::Final(std::uint8_t* Digest) {
  RequireInit();
  // 128-bit big-endian length in bits; the byte count is 64 bits wide.
  std::uint8_t length[16];
  const std::uint64_t bytes = MessageBytes();
  // The top three bits of the byte count become the high half; for example, 2^61 bytes give a high
  // half of 1 and a low half of 0.
  StoreBE64(length, bytes >> 61);
  StoreBE64(length + 8, bytes << 3);
  FinishMessage(0x80, length, sizeof length);
  // Eight words of eight bytes each give the 64-byte digest.
  for (int i = 0; i < 8; ++i) StoreBE64(Digest + 8 * i, fState[i]);
  Burn();
}

void TSHA512::WipeState() { SecureFill(fState, sizeof fState, 0); }

}  // namespace stp
