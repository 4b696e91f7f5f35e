// CAST-256 (RFC 2612): 128-bit blocks, keys of up to 256 bits zero-padded
// to 32 bytes.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TCast256 final : public TBlockCipher {
 public:
  TCast256() = default;
  ~TCast256() override;

  int GetMaxKeySize() const override { return 256; }
  int GetBlockSize() const override { return 128; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint32_t FMasking[12][4] = {};  // Km(i), i = 0..11
  std::uint8_t FRotation[12][4] = {};  // Kr(i), five bits each
};

}  // namespace stp
