// Inflates the zlib streams of a package chunk by chunk: a file of any size
// goes through two fixed buffers, and only bytes that came out of zlib are
// ever written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "package/file_system.h"
#include "package/package_source.h"

namespace stp {

// What a whole stream turned out to be, for checking packages.
struct TStreamReport {
  bool Damaged = false;       // zlib refused the data (bad header, data or Adler-32)
  std::u16string Reason;      // zlib's word for it
  bool Ended = false;         // the stream's end (and check value) was reached
  std::int64_t Produced = 0;  // bytes inflated, counted up to one past the limit
  std::int64_t Consumed = 0;  // compressed bytes zlib used
};

class TStreamInflater {
 public:
  // Chunk size of the input and of the output buffer.
  static constexpr std::size_t kChunkBytes = 256 * 1024;

  TStreamInflater();

  // Reads CompressedBytes from the package's position and writes exactly
  // UnpackedBytes inflated bytes to Out. An UnpackedBytes of 0 takes
  // nothing from the stream. Raises EReadError when the package or the
  // stream ends short of that, EDecompressionError for damaged data; the
  // stream's own end and check value are not waited for.
  void InflateTo(TPackageSource& Package, std::int64_t CompressedBytes, std::int64_t UnpackedBytes,
                 TByteSink& Out);

  // Inflates a whole stream of CompressedBytes from the package's position
  // and says how it ended. Stops early once more than Limit bytes came out.
  // Raises EReadError when the package holds fewer bytes.
  TStreamReport Inspect(TPackageSource& Package, std::int64_t CompressedBytes, std::int64_t Limit);

 private:
  // Left uninitialised: only bytes read or inflated into them are used.
  std::unique_ptr<unsigned char[]> FIn;
  std::unique_ptr<unsigned char[]> FOut;
};

}  // namespace stp
