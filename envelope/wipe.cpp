#include "envelope/wipe.h"

namespace stp {

void SecureFill(void* p, std::size_t n, std::uint8_t value) {
  // Stores through a volatile pointer are observable behaviour, so they
  // survive dead-store elimination before a free or the end of a scope.
  volatile std::uint8_t* q = static_cast<volatile std::uint8_t*>(p);
  for (std::size_t i = 0; i < n; ++i) q[i] = value;
}

}  // namespace stp
