/*
 * Expands a CAST-256 key into twelve sets of four masking and four rotation subkeys and enciphers
 * 128-bit blocks with them. ExpandKey runs the forward octave twice per set over the key words and
 * takes the subkeys from the words the octaves leave. EncryptBlock applies six forward and six
 * reverse quad-rounds, each with one set.
 */
#include "envelope/cast256.h"

#include <bit>

#include "envelope/cast_sboxes.h"
#include "envelope/cipher_bits.h"

namespace stp {

namespace {

using cast::F1;
using cast::F2;
using cast::F3;

}  // namespace

TCast256::~TCast256() {
  if (fInitialized) Burn();
}

void TCast256::ExpandKey(const std::uint8_t* Key, int Size) {
  const int n = Size / 8;
  std::uint8_t padded[32] = {};
  for (int i = 0; i < n; ++i) padded[i] = Key[i];

  // kappa = (A, B, C, D, E, F, G, H).
  std::uint32_t k[8];
  for (int i = 0; i < 8; ++i) k[i] = LoadBE32(padded + 4 * i);
  // a to h are references into k, so the octave changes k itself, and wiping k clears them.
  std::uint32_t &a = k[0], &b = k[1], &c = k[2], &d = k[3];
  std::uint32_t &e = k[4], &f = k[5], &g = k[6], &h = k[7];

  // The masking and rotation constants Tm, Tr of the forward octave W run on
  // from one application to the next; they are generated as they are used.
  std::uint32_t cm = 0x5A827999u;            // 2^30 * sqrt(2)
  constexpr std::uint32_t mm = 0x6ED9EBA1u;  // 2^30 * sqrt(3)
  int cr = 19;
  constexpr int mr = 17;
  auto octave = [&] {
    std::uint32_t tm[8];
    int tr[8];
    // Each call consumes eight constant pairs: cm grows by mm modulo 2^32 and cr by 17 modulo 32,
    // so from 19 it goes 4, 21, 6.
    for (int j = 0; j < 8; ++j) {
      tm[j] = cm;
      cm += mm;
      tr[j] = cr;
      cr = (cr + mr) % 32;
    }
    g ^= F1(h, tm[0], tr[0]);
    f ^= F2(g, tm[1], tr[1]);
    e ^= F3(f, tm[2], tr[2]);
    d ^= F1(e, tm[3], tr[3]);
    c ^= F2(d, tm[4], tr[4]);
    b ^= F3(c, tm[5], tr[5]);
    a ^= F1(b, tm[6], tr[6]);
    h ^= F2(a, tm[7], tr[7]);
  };

  for (int i = 0; i < 12; ++i) {
    octave();
    octave();
    // Rotations come from a, c, e, g and masks from h, f, d, b; each set is taken after two more
    // octaves.
    FRotation[i][0] = static_cast<std::uint8_t>(a & 31);
    FRotation[i][1] = static_cast<std::uint8_t>(c & 31);
    FRotation[i][2] = static_cast<std::uint8_t>(e & 31);
    FRotation[i][3] = static_cast<std::uint8_t>(g & 31);
    FMasking[i][0] = h;
    FMasking[i][1] = f;
    FMasking[i][2] = d;
    FMasking[i][3] = b;
  }

  SecureFill(padded, sizeof padded, 0);
  SecureFill(k, sizeof k, 0);
}

void TCast256::EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const {
  std::uint32_t a = LoadBE32(In), b = LoadBE32(In + 4), c = LoadBE32(In + 8), d = LoadBE32(In + 12);
  // Six forward quad-rounds, then six reverse ones.
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t* km = FMasking[i];
    const std::uint8_t* kr = FRotation[i];
    c ^= F1(d, km[0], kr[0]);
    b ^= F2(c, km[1], kr[1]);
    a ^= F3(b, km[2], kr[2]);
    d ^= F1(a, km[3], kr[3]);
  }
  for (int i = 6; i < 12; ++i) {
    const std::uint32_t* km = FMasking[i];
    const std::uint8_t* kr = FRotation[i];
    // The reverse quad-round runs the same four steps in the opposite order, with the same subkeys
    // of set i.
    d ^= F1(a, km[3], kr[3]);
    a ^= F3(b, km[2], kr[2]);
    b ^= F2(c, km[1], kr[1]);
    c ^= F1(d, km[0], kr[0]);
  }
  StoreBE32(Out, a);
  StoreBE32(Out + 4, b);
  StoreBE32(Out + 8, c);
  StoreBE32(Out + 12, d);
}

void TCast256::WipeKeySchedule() {
  SecureFill(FMasking, sizeof FMasking, 0);
  SecureFill(FRotation, sizeof FRotation, 0);
}

}  // namespace stp
