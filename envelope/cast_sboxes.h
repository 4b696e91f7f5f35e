// The eight S-boxes of CAST-128 (RFC 2144, Appendix A). CAST-256 uses the
// first four of them (RFC 2612), so both ciphers share this one table.
#pragma once

#include <cstdint>

namespace stp {

// kCastSBox[0] is S1, ..., kCastSBox[7] is S8.
extern const std::uint32_t kCastSBox[8][256];

}  // namespace stp
