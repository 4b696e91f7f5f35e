// RC4, the catalogue's one stream cipher: keys of up to 2048 bits.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TRC4 final : public TCipher {
 public:
  TRC4() = default;
  ~TRC4() override;

  int GetMaxKeySize() const override { return 2048; }
  // KeyData and KeyOrg filled with 255; unkeyed.
  void Burn() override;
  // KeyData back to the permutation as key setup left it.
  void Reset() override;
  // XOR with the keystream. Every call starts with i = j = 0 on the current
  // KeyData, which carries over from call to call; only Reset rewinds it.
  void Decrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) override;
  void Encrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) override;

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void AfterKeySetup(const std::uint8_t* InitVector) override;

 private:
  std::uint8_t KeyData[256] = {};
  std::uint8_t KeyOrg[256] = {};
};

}  // namespace stp
