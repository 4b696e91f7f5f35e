// Compressing one file into one zlib stream (RFC 1950), the form every
// packaged file takes. Levels 0-9 are zlib's own; 10-12 use libdeflate's
// slower, tighter compressor where the build has it, in the same format.
#pragma once

#include <cstdint>

#include "package/file_system.h"
#include "package/package_source.h"

namespace stp {

inline constexpr int kDefaultCompressionLevel = 9;

// 12 where the build has libdeflate, 9 otherwise.
int MaxCompressionLevel();

struct TDeflateResult {
  std::int64_t CompressedBytes = 0;
  std::int64_t UnpackedBytes = 0;
};

// Compresses Input from its position to its end into Out. Raises
// EConvertError for a level outside 0..MaxCompressionLevel().
TDeflateResult DeflateStream(TPackageSource& Input, int Level, TByteSink& Out);

}  // namespace stp
