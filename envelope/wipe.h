// Wiping of key material and hash state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stp {

// Overwrites n bytes at p with value in a way the optimiser cannot drop,
// even when the memory is freed right afterwards.
void SecureFill(void* p, std::size_t n, std::uint8_t value);

}  // namespace stp
