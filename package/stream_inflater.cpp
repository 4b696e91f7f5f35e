/*
 * Runs zlib inflate over one stream of a package through TStreamInflater's two fixed buffers.
 * Input is read in chunks of at most kChunkBytes, bounded by the stream's compressed size, and
 * each output chunk is bounded by what is still owed. InflateTo stops once the file's unpacked
 * size has been produced. Inspect instead runs until the stream ends, is damaged or passes a
 * limit, and reports what happened rather than raising.
 */
#include "package/stream_inflater.h"

#include <zlib.h>

#include <algorithm>

#include "common/errors.h"
#include "common/text.h"

namespace stp {
namespace {

// One zlib decompressor expecting the zlib header, released on every path.
class TInflateStream {
 public:
  TInflateStream() {
    if (inflateInit(&FStream) != Z_OK) throw EDecompressionError(u"Decompression error");
  }
  ~TInflateStream() { inflateEnd(&FStream); }
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;
  z_stream* operator->() { return &FStream; }
  z_stream* Get() { return &FStream; }

 private:
  z_stream FStream{};
};

std::u16string ZlibReason(TInflateStream& z, int rc) {
  if (z->msg) return Widen(z->msg);
  // When zlib gives no message, Z_NEED_DICT gets a word of its own and any other code is shown as
  // its number.
  return rc == Z_NEED_DICT ? u"preset dictionary" : IntToText(rc);
}

[[noreturn]] void ThrowDamaged(TInflateStream& z, int rc) {
  throw EDecompressionError(FormatText1(u"Decompression error (%s)", ZlibReason(z, rc)));
}

// The result is never more than the chunk, so the cast to uInt keeps its value. With 300000
// remaining and a 262144 chunk it gives 262144, then 37856.
uInt ChunkOf(std::int64_t remaining, std::size_t chunk) {
  return static_cast<uInt>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(chunk)));
}

}  // namespace

TStreamInflater::TStreamInflater()
    : FIn(new unsigned char[kChunkBytes]), FOut(new unsigned char[kChunkBytes]) {}

void TStreamInflater::InflateTo(TPackageSource& Package, std::int64_t CompressedBytes,
                                std::int64_t UnpackedBytes, TByteSink& Out) {
  if (UnpackedBytes <= 0) return;
  TInflateStream z;
  std::int64_t inLeft = CompressedBytes;
  std::int64_t outLeft = UnpackedBytes;
  while (outLeft > 0) {
    if (z->avail_in == 0) {
      // The stream's bytes ran out before the file was complete.
      if (inLeft <= 0) throw EReadError(u"Stream read error");
      const uInt n = ChunkOf(inLeft, kChunkBytes);
      ReadExact(Package, FIn.get(), n);
      inLeft -= n;
      z->next_in = FIn.get();
      z->avail_in = n;
    }
    // Output room is capped at what is still owed, so zlib never produces bytes beyond
    // UnpackedBytes; with 10 bytes owed, room is 10.
    const uInt room = ChunkOf(outLeft, kChunkBytes);
    z->next_out = FOut.get();
    z->avail_out = room;
    const int rc = inflate(z.Get(), Z_NO_FLUSH);
    const uInt produced = room - z->avail_out;
    if (produced > 0) {
      Out.Write(FOut.get(), produced);
      outLeft -= produced;
    }
    if (rc == Z_STREAM_END) {
      // A stream that ends before the size is produced holds fewer bytes than its row claims.
      if (outLeft > 0) throw EReadError(u"Stream read error");
      break;
    }
    // Z_BUF_ERROR with input left would mean no progress at all.
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && z->avail_in == 0)) ThrowDamaged(z, rc);
  }
}

TStreamReport TStreamInflater::Inspect(TPackageSource& Package, std::int64_t CompressedBytes,
                                       std::int64_t Limit) {
  TStreamReport report;
  TInflateStream z;
  std::int64_t inLeft = CompressedBytes;
  for (;;) {
    if (z->avail_in == 0) {
      if (inLeft <= 0) break;
      const uInt n = ChunkOf(inLeft, kChunkBytes);
      ReadExact(Package, FIn.get(), n);
      inLeft -= n;
      z->next_in = FIn.get();
      z->avail_in = n;
    }
    z->next_out = FOut.get();
    z->avail_out = static_cast<uInt>(kChunkBytes);
    const int rc = inflate(z.Get(), Z_NO_FLUSH);
    report.Produced += static_cast<std::int64_t>(kChunkBytes - z->avail_out);
    if (rc == Z_STREAM_END) {
      report.Ended = true;
      break;
    }
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && z->avail_in == 0)) {
      report.Damaged = true;
      report.Reason = ZlibReason(z, rc);
      break;
    }
    if (report.Produced > Limit) break;
  }
  // Bytes that were read but still sit in zlib's input were not used. With 100 compressed bytes,
  // all of them read and 8 still unconsumed, Consumed is 92.
  report.Consumed = CompressedBytes - inLeft - z->avail_in;
  return report;
}

}  // namespace stp
