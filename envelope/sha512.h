// SHA-512 (FIPS 180-4), hash index 4 of the catalogue.
#pragma once

#include <cstdint>

#include "envelope/block_hash.h"

namespace stp {

// Block size is 128 bytes, and the digest is 512 bits, 64 bytes.
class TSHA512 final : public TBlockHash<128> {
 public:
  TSHA512() = default;
  // Destruction wipes the state through Burn.
  ~TSHA512() override { Burn(); }
  int GetHashSize() const override { return 512; }
  void Init() override;
  void Final(std::uint8_t* Digest) override;

 private:
  void Compress(const std::uint8_t* Block) override;
  void WipeState() override;
  // Eight 64-bit chaining words, all zero until Init.
  std::uint64_t fState[8] = {};
};

}  // namespace stp
