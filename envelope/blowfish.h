// Blowfish: 64-bit blocks, keys of up to 448 bits cycled over the P-array.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TBlowfish final : public TBlockCipher {
 public:
  TBlowfish() = default;
  ~TBlowfish() override;

  int GetMaxKeySize() const override { return 448; }
  int GetBlockSize() const override { return 64; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint32_t F(std::uint32_t x) const;
  void EncryptWords(std::uint32_t& left, std::uint32_t& right) const;

  std::uint32_t FP[18] = {};
  std::uint32_t FS[4][256] = {};
};

}  // namespace stp
