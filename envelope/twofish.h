// Twofish: 128-bit blocks, keys zero-padded to 128, 192 or 256 bits (the
// shortest of these that holds the key), the algorithm's rule for short keys.
#pragma once

#include <cstdint>

#include "envelope/cipher.h"

namespace stp {

class TTwofish final : public TBlockCipher {
 public:
  TTwofish() = default;
  ~TTwofish() override;

  int GetMaxKeySize() const override { return 256; }
  int GetBlockSize() const override { return 128; }

 protected:
  void ExpandKey(const std::uint8_t* Key, int Size) override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const override;
  void WipeKeySchedule() override;

 private:
  std::uint32_t G(std::uint32_t x) const;

  std::uint32_t FSubkeys[40] = {};
  // The key-dependent S-boxes with the MDS multiplication folded in, one
  // table per input byte of g.
  std::uint32_t FSBox[4][256] = {};
};

}  // namespace stp
