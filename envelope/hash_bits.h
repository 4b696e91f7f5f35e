// Word and byte-order helpers of the hash implementations. Kept in their own
// namespace: the block ciphers have helpers of the same names.
#pragma once

#include <cstdint>

namespace stp::hashing {

inline std::uint32_t RotL32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline std::uint32_t RotR32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline std::uint64_t RotR64(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

inline std::uint32_t LoadLE32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint32_t LoadBE32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
inline std::uint64_t LoadBE64(const std::uint8_t* p) {
  return (std::uint64_t{LoadBE32(p)} << 32) | LoadBE32(p + 4);
}
inline void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void StoreBE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
inline void StoreLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void StoreBE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

}  // namespace stp::hashing
