/*
 * Compresses everything left in a TPackageSource into one zlib-format stream and writes it to a
 * TByteSink. DeflateStream checks the level against MaxCompressionLevel and picks the back end.
 * Levels above 9 use libdeflate's whole-buffer compressor, which exists only in builds that define
 * STP_HAVE_LIBDEFLATE. All other levels use zlib's chunked deflate. Both back ends return the
 * compressed and unpacked byte counts in a TDeflateResult.
 */
#include "package/deflate_stream.h"

#include <zlib.h>

#include <vector>

#include "common/errors.h"
#include "common/text.h"

#ifdef STP_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace stp {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;

// Owns one z_stream from deflateInit to deflateEnd, so an exception raised during compression
// still frees zlib's state; it cannot be copied, which would free that state twice.
class TDeflateStream {
 public:
  explicit TDeflateStream(int level) {
    if (deflateInit(&FStream, level) != Z_OK) throw EConvertError(u"Compression error");
  }
  ~TDeflateStream() { deflateEnd(&FStream); }
  TDeflateStream(const TDeflateStream&) = delete;
  TDeflateStream& operator=(const TDeflateStream&) = delete;
  z_stream* operator->() { return &FStream; }
  z_stream* Get() { return &FStream; }

 private:
  z_stream FStream{};
};

TDeflateResult DeflateWithZlib(TPackageSource& input, int level, TByteSink& out) {
  TDeflateResult result;
  TDeflateStream z(level);
  std::vector<unsigned char> in(kChunkBytes), buffer(kChunkBytes);
  bool finished = false;
  while (!finished) {
    const std::size_t n = input.Read(in.data(), in.size());
    result.UnpackedBytes += static_cast<std::int64_t>(n);
    z->next_in = in.data();
    z->avail_in = static_cast<uInt>(n);
    // Only a zero-byte read ends the input. An empty source still produces a complete zlib stream
    // with a header and a checksum, with UnpackedBytes 0.
    const int flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
    // Loops again while deflate filled the whole buffer, since more output may be pending, and
    // while finishing has not yet reached Z_STREAM_END.
    do {
      z->next_out = buffer.data();
      z->avail_out = static_cast<uInt>(buffer.size());
      const int rc = deflate(z.Get(), flush);
      // Only Z_STREAM_ERROR is fatal. Z_BUF_ERROR, which means deflate made no progress, just ends
      // the inner loop when output space remains.
      if (rc == Z_STREAM_ERROR) throw EConvertError(u"Compression error");
      const std::size_t produced = buffer.size() - z->avail_out;
      out.Write(buffer.data(), produced);
      result.CompressedBytes += static_cast<std::int64_t>(produced);
      finished = rc == Z_STREAM_END;
    } while (z->avail_out == 0 || (flush == Z_FINISH && !finished));
  }
  return result;
}

#ifdef STP_HAVE_LIBDEFLATE
struct CompressorTraits {
  static libdeflate_compressor* Empty() { return nullptr; }
  static bool Valid(libdeflate_compressor* c) { return c != nullptr; }
  static void Close(libdeflate_compressor* c) { libdeflate_free_compressor(c); }
};

// libdeflate works on whole buffers, so the file is held in memory; only
// the packer does this, never the extractor.
TDeflateResult DeflateWithLibdeflate(TPackageSource& input, int level, TByteSink& out) {
  std::string data;
  std::vector<char> chunk(kChunkBytes);
  for (std::size_t n; (n = input.Read(chunk.data(), chunk.size())) > 0;)
    data.append(chunk.data(), n);
  Owned<libdeflate_compressor*, CompressorTraits> compressor(libdeflate_alloc_compressor(level));
  if (!compressor) throw EConvertError(u"Compression error");
  // The buffer is sized to libdeflate's bound for this input, so a zero return below means
  // compression failed, not that the buffer was too small.
  std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(compressor.Get(), data.size()));
  const std::size_t n = libdeflate_zlib_compress(compressor.Get(), data.data(), data.size(),
                                                 packed.data(), packed.size());
  if (n == 0) throw EConvertError(u"Compression error");
  out.Write(packed.data(), n);
  // The fields are in declaration order: CompressedBytes first, then UnpackedBytes.
  return {static_cast<std::int64_t>(n), static_cast<std::int64_t>(data.size())};
}
#endif

}  // namespace

int MaxCompressionLevel() {
#ifdef STP_HAVE_LIBDEFLATE
  return 12;
#else
  return 9;
#endif
}

TDeflateResult DeflateStream(TPackageSource& Input, int Level, TByteSink& Out) {
  // For example, level 10 in a build without libdeflate exceeds the maximum of 9 and is rejected
  // here, not passed to zlib.
  if (Level < 0 || Level > MaxCompressionLevel()) {
    throw EConvertError(FormatText1(u"Compression level %d is not available", IntToText(Level)));
  }
#ifdef STP_HAVE_LIBDEFLATE
  if (Level > 9) return DeflateWithLibdeflate(Input, Level, Out);
#endif
  return DeflateWithZlib(Input, Level, Out);
}

}  // namespace stp
