// The eight S-boxes of CAST-128 (RFC 2144, Appendix A) and its three round
// functions. CAST-256 uses the first four boxes and the same round functions
// (RFC 2612), so both ciphers share them.
#pragma once

#include <bit>
#include <cstdint>

#include "envelope/cipher_bits.h"

namespace stp {

// kCastSBox[0] is S1, ..., kCastSBox[7] is S8.
extern const std::uint32_t kCastSBox[8][256];

namespace cast {

// Round functions f1, f2, f3 over data d, masking key km and rotation kr.
inline std::uint32_t F1(std::uint32_t d, std::uint32_t km, int kr) {
  const std::uint32_t i = std::rotl(km + d, kr);
  return ((kCastSBox[0][ByteBE(i, 0)] ^ kCastSBox[1][ByteBE(i, 1)]) - kCastSBox[2][ByteBE(i, 2)]) +
         kCastSBox[3][ByteBE(i, 3)];
}

inline std::uint32_t F2(std::uint32_t d, std::uint32_t km, int kr) {
  const std::uint32_t i = std::rotl(km ^ d, kr);
  return ((kCastSBox[0][ByteBE(i, 0)] - kCastSBox[1][ByteBE(i, 1)]) + kCastSBox[2][ByteBE(i, 2)]) ^
         kCastSBox[3][ByteBE(i, 3)];
}

inline std::uint32_t F3(std::uint32_t d, std::uint32_t km, int kr) {
  const std::uint32_t i = std::rotl(km - d, kr);
  return ((kCastSBox[0][ByteBE(i, 0)] + kCastSBox[1][ByteBE(i, 1)]) ^ kCastSBox[2][ByteBE(i, 2)]) -
         kCastSBox[3][ByteBE(i, 3)];
}

}  // namespace cast

}  // namespace stp
