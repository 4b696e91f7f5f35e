// Where a setup package is read from: a size, a position and forward reads.
// The extractor works on this, so it reads alike from a file it opens by
// name, from a file handle the caller already holds, or from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stp {

class TPackageSource {
 public:
  virtual ~TPackageSource() = default;
  // Size in bytes.
  virtual std::int64_t Size() = 0;
  // Moves to an absolute offset. An offset at or past the end is allowed;
  // reads there return nothing. Raises EReadError for a negative offset or
  // when the system refuses.
  virtual void Seek(std::int64_t Offset) = 0;
  // Reads up to Count bytes at the position and moves past them. Returns
  // the bytes read: fewer than Count only at the end. Raises EReadError.
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
};

// Reads exactly Count bytes or raises EReadError ("Stream read error").
void ReadExact(TPackageSource& Source, void* Buffer, std::size_t Count);

// A source over bytes someone else owns; they must outlive it.
class TMemoryPackageSource : public TPackageSource {
 public:
  explicit TMemoryPackageSource(std::string_view Bytes) : FBytes(Bytes) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(FBytes.size()); }
  void Seek(std::int64_t Offset) override;
  std::size_t Read(void* Buffer, std::size_t Count) override;

 private:
  std::string_view FBytes;  // borrowed
  std::int64_t FPosition = 0;
};

}  // namespace stp
