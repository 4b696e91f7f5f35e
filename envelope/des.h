// DES (FIPS 46-3) and Triple DES, encrypt-decrypt-encrypt (NIST SP 800-67):
// 64-bit blocks; keys zero-padded to 8 and 24 bytes.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

// Sixteen 48-bit round keys, each as eight 6-bit S-box inputs.
using TDesRoundKeys = std::uint8_t[16][8];

class TDES final : public TBlockCipher {
 public:
  TDES() = default;
  ~TDES() override;

  int GetMaxKeySize() const override { return 64; }
  int GetBlockSize() const override { return 64; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  TDesRoundKeys FRoundKeys = {};
};

// K1 = key bytes 1-8, K2 = bytes 9-16, K3 = bytes 17-24 for keys longer
// than 128 bits and K1 otherwise, so a 128-bit key is two-key EDE.
class T3DES final : public TBlockCipher {
 public:
  T3DES() = default;
  ~T3DES() override;

  int GetMaxKeySize() const override { return 192; }
  int GetBlockSize() const override { return 64; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  // K1 and K3 in encryption order, K2 in decryption order.
  TDesRoundKeys FRoundKeys[3] = {};
};

}  // namespace stp
