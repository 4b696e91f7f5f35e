// What the five hashes share: a block buffer, the message length and the
// "Hash not initialized" checks. Each algorithm adds its compression
// function, its initial value and its padding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/errors.h"
#include "envelope/hash.h"
#include "envelope/wipe.h"

namespace stp {

template <std::size_t BlockBytes>
class TBlockHash : public THash {
 public:
  void Update(const std::uint8_t* Buffer, std::size_t Size) override {
    RequireInit();
    fByteCount += Size;
    if (fBufferUsed > 0) {
      const std::size_t n = std::min(Size, BlockBytes - fBufferUsed);
      std::memcpy(fBuffer + fBufferUsed, Buffer, n);
      fBufferUsed += n;
      Buffer += n;
      Size -= n;
      if (fBufferUsed < BlockBytes) return;
      Compress(fBuffer);
      fBufferUsed = 0;
    }
    for (; Size >= BlockBytes; Buffer += BlockBytes, Size -= BlockBytes) Compress(Buffer);
    if (Size > 0) {
      std::memcpy(fBuffer, Buffer, Size);
      fBufferUsed = Size;
    }
  }

  void Burn() override {
    WipeState();
    SecureFill(fBuffer, sizeof fBuffer, 0);
    fBufferUsed = 0;
    fByteCount = 0;
    fInitialized = false;
  }

 protected:
  // Processes one full block into the chaining state.
  virtual void Compress(const std::uint8_t* Block) = 0;
  // Zeroes the chaining state.
  virtual void WipeState() = 0;

  void RequireInit() const {
    if (!fInitialized) throw EHashError(u"Hash not initialized");
  }
  // Starts a message: empty buffer, zero length, initialised.
  void StartMessage() {
    fBufferUsed = 0;
    fByteCount = 0;
    fInitialized = true;
  }
  // Appends padByte, then zeros up to the last tailBytes of a block, then the
  // tail (length field and the like), and compresses what is left.
  void FinishMessage(std::uint8_t padByte, const std::uint8_t* tail, std::size_t tailBytes) {
    fBuffer[fBufferUsed++] = padByte;
    if (fBufferUsed > BlockBytes - tailBytes) {
      std::memset(fBuffer + fBufferUsed, 0, BlockBytes - fBufferUsed);
      Compress(fBuffer);
      fBufferUsed = 0;
    }
    std::memset(fBuffer + fBufferUsed, 0, BlockBytes - tailBytes - fBufferUsed);
    std::memcpy(fBuffer + BlockBytes - tailBytes, tail, tailBytes);
    Compress(fBuffer);
    fBufferUsed = 0;
  }
  std::uint64_t MessageBytes() const { return fByteCount; }

 private:
  std::uint8_t fBuffer[BlockBytes] = {};
  std::size_t fBufferUsed = 0;
  std::uint64_t fByteCount = 0;
};

}  // namespace stp
