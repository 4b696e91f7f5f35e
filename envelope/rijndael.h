// Rijndael with 128-bit blocks (AES, FIPS 197). A key of n bytes is zero-
// padded and runs the AES-128 schedule when n <= 16, AES-192 when n <= 24,
// AES-256 above.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TRijndael final : public TBlockCipher {
 public:
  TRijndael() = default;
  ~TRijndael() override;

  int GetMaxKeySize() const override { return 256; }
  int GetBlockSize() const override { return 128; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint32_t FRoundKeys[60] = {};  // 4 * (rounds + 1) words, columns big-endian
  int FRounds = 0;
};

}  // namespace stp
