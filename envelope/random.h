// Random bytes from the operating system, for envelope salts and IVs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stp {

// Fills Size bytes from the system's cryptographic generator (getrandom on
// Linux, BCryptGenRandom on Windows). Raises EOSError when it cannot.
void FillRandom(std::uint8_t* Out, std::size_t Size);

}  // namespace stp
