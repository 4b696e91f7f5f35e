// IDEA: 64-bit blocks, keys of up to 128 bits zero-padded to 16 bytes.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TIdea final : public TBlockCipher {
 public:
  TIdea() = default;
  ~TIdea() override;

  int GetMaxKeySize() const override { return 128; }
  int GetBlockSize() const override { return 64; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint16_t FSubkeys[52] = {};
};

}  // namespace stp
