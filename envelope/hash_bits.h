// Word and byte-order helpers of the hash implementations: rotations and
// 64-bit loads and stores, on top of the 32-bit ones the ciphers use.
#pragma once

#include <cstdint>

#include "envelope/cipher_bits.h"

namespace stp::hashing {

inline std::uint32_t RotL32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline std::uint32_t RotR32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline std::uint64_t RotR64(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

inline std::uint64_t LoadBE64(const std::uint8_t* p) {
  return (std::uint64_t{LoadBE32(p)} << 32) | LoadBE32(p + 4);
}
inline void StoreLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void StoreBE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

}  // namespace stp::hashing
