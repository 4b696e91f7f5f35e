// MD5 (RFC 1321), hash index 1 of the catalogue.
#pragma once

#include <cstdint>

#include "envelope/block_hash.h"

namespace stp {

class TMD5 final : public TBlockHash<64> {
 public:
  TMD5() = default;
  ~TMD5() override { Burn(); }
  int GetHashSize() const override { return 128; }
  void Init() override;
  void Final(std::uint8_t* Digest) override;

 private:
  void Compress(const std::uint8_t* Block) override;
  void WipeState() override;
  std::uint32_t fState[4] = {};
};

}  // namespace stp
