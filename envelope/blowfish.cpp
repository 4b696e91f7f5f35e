#include "envelope/blowfish.h"

#include <cstring>

#include "envelope/cipher_bits.h"

namespace stp {

namespace {
#include "envelope/blowfish_constants.inc"
}  // namespace

TBlowfish::~TBlowfish() {
  if (fInitialized) Burn();
}

std::uint32_t TBlowfish::F(std::uint32_t x) const {
  return ((FS[0][ByteBE(x, 0)] + FS[1][ByteBE(x, 1)]) ^ FS[2][ByteBE(x, 2)]) + FS[3][ByteBE(x, 3)];
}

void TBlowfish::EncryptWords(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left, r = right;
  for (int i = 0; i < 16; i += 2) {
    l ^= FP[i];
    r ^= F(l);
    r ^= FP[i + 1];
    l ^= F(r);
  }
  left = r ^ FP[17];
  right = l ^ FP[16];
}

void TBlowfish::ExpandKey(const std::uint8_t* Key, int Size) {
  std::memcpy(FP, kBlowfishInitialP, sizeof FP);
  std::memcpy(FS, kBlowfishInitialS, sizeof FS);

  // The key bytes run round and round over the P-array. A key shorter than
  // one byte (Size 4) has no bytes to cycle; it counts as all zero, the
  // same key that the zero-padding ciphers see for it.
  const int n = Size / 8;
  int k = 0;
  for (auto& p : FP) {
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = (word << 8) | (n > 0 ? Key[k] : 0u);
      if (n > 0) k = (k + 1) % n;
    }
    p ^= word;
  }

  std::uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptWords(l, r);
    FP[i] = l;
    FP[i + 1] = r;
  }
  for (auto& box : FS) {
    for (int i = 0; i < 256; i += 2) {
      EncryptWords(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

void TBlowfish::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint32_t l = LoadBE32(In), r = LoadBE32(In + 4);
  EncryptWords(l, r);
  StoreBE32(Out, l);
  StoreBE32(Out + 4, r);
}

void TBlowfish::WipeKeySchedule() {
  SecureFill(FP, sizeof FP, 0);
  SecureFill(FS, sizeof FS, 0);
}

}  // namespace stp
