// The interface of the five hashes of the catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace stp {

class THash {
 public:
  virtual ~THash() = default;
  THash(const THash&) = delete;
  THash& operator=(const THash&) = delete;

  // Digest size in bits.
  virtual int GetHashSize() const = 0;
  // Starts a new digest.
  virtual void Init() = 0;
  // Writes GetHashSize() / 8 bytes, then wipes as Burn does. Raises
  // EHashError("Hash not initialized") when not initialised.
  virtual void Final(std::uint8_t* Digest) = 0;
  // Zeroes the state, buffer and counters; the object becomes uninitialised.
  virtual void Burn() = 0;
  // Feeds Size raw bytes. Raises EHashError("Hash not initialized").
  virtual void Update(const std::uint8_t* Buffer, std::size_t Size) = 0;
  // Feeds the text's UTF-16LE bytes, no terminator, no byte-order mark.
  void UpdateStr(const std::u16string& Str);

  bool Initialized() const { return fInitialized; }

 protected:
  THash() = default;
  bool fInitialized = false;
};

}  // namespace stp
