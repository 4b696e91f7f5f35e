// SHA-1 (FIPS 180-4), hash index 2 of the catalogue.
#pragma once

#include <cstdint>

#include "envelope/block_hash.h"

namespace stp {

// Block size is 64 bytes, and the digest is 160 bits, 20 bytes.
class TSHA1 final : public TBlockHash<64> {
 public:
  TSHA1() = default;
  // Destruction wipes the state through Burn.
  ~TSHA1() override { Burn(); }
  int GetHashSize() const override { return 160; }
  void Init() override;
  void Final(std::uint8_t* Digest) override;

 private:
  void Compress(const std::uint8_t* Block) override;
  void WipeState() override;
  // Chaining words A to E, all zero until Init.
  std::uint32_t fState[5] = {};
};

}  // namespace stp
