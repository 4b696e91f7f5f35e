// SHA-256 (FIPS 180-4), hash index 3 of the catalogue.
#pragma once

#include <cstdint>

#include "envelope/block_hash.h"

namespace stp {

// Block size is 64 bytes, and the digest is 256 bits, 32 bytes.
class TSHA256 final : public TBlockHash<64> {
 public:
  TSHA256() = default;
  // Destruction wipes the state through Burn.
  ~TSHA256() override { Burn(); }
  int GetHashSize() const override { return 256; }
  void Init() override;
  void Final(std::uint8_t* Digest) override;

 private:
  void Compress(const std::uint8_t* Block) override;
  void WipeState() override;
  // Eight chaining words, all zero until Init.
  std::uint32_t fState[8] = {};
};

}  // namespace stp
