#include "envelope/rc4.h"

#include <cstring>
#include <utility>

namespace stp {

TRC4::~TRC4() {
  if (fInitialized) Burn();
}

void TRC4::ExpandKey(const std::uint8_t* Key, int Size) {
  // A key shorter than one byte (Size 4) has no bytes to cycle; it counts as
  // all zero, the same key that the zero-padding ciphers see for it.
  const int n = Size / 8;
  for (int i = 0; i < 256; ++i) KeyData[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + KeyData[i] + (n > 0 ? Key[i % n] : 0));
    std::swap(KeyData[i], KeyData[j]);
  }
}

// A stream cipher has no IV; KeyOrg keeps the permutation for Reset.
void TRC4::AfterKeySetup(const std::uint8_t* /*InitVector*/) {
  std::memcpy(KeyOrg, KeyData, sizeof KeyOrg);
}

void TRC4::Burn() {
  SecureFill(KeyData, sizeof KeyData, 255);
  SecureFill(KeyOrg, sizeof KeyOrg, 255);
  fInitialized = false;
}

void TRC4::Reset() {
  RequireKey();
  std::memcpy(KeyData, KeyOrg, sizeof KeyData);
}

void TRC4::Decrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) {
  RequireKey();
  std::uint8_t i = 0, j = 0;
  for (std::size_t k = 0; k < Size; ++k) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + KeyData[i]);
    std::swap(KeyData[i], KeyData[j]);
    Out[k] = In[k] ^ KeyData[static_cast<std::uint8_t>(KeyData[i] + KeyData[j])];
  }
}

void TRC4::Encrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) {
  Decrypt(In, Out, Size);
}

}  // namespace stp
