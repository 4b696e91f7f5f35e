// CAST-128 (RFC 2144): 64-bit blocks, keys of up to 128 bits zero-padded to
// 16 bytes; keys of 80 bits or fewer run 12 rounds instead of 16.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TCast128 final : public TBlockCipher {
 public:
  TCast128() = default;
  ~TCast128() override;

  int GetMaxKeySize() const override { return 128; }
  int GetBlockSize() const override { return 64; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint32_t FMasking[16] = {};  // Km1..Km16
  std::uint8_t FRotation[16] = {};  // Kr1..Kr16, five bits each
  int FRounds = 16;
};

}  // namespace stp
