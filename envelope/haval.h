// HAVAL with five passes and a 256-bit digest (HAVAL-256/5), hash index 0 of
// the catalogue.
#pragma once

#include <cstdint>

#include "envelope/block_hash.h"

namespace stp {

class THaval final : public TBlockHash<128> {
 public:
  THaval() = default;
  ~THaval() override { Burn(); }
  int GetHashSize() const override { return 256; }
  void Init() override;
  void Final(std::uint8_t* Digest) override;

 private:
  void Compress(const std::uint8_t* Block) override;
  void WipeState() override;
  std::uint32_t fState[8] = {};
};

}  // namespace stp
