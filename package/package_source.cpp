/*
 * ReadExact turns a source's partial reads into one exact read, and the memory source serves reads
 * from a borrowed byte view through a single position that Seek sets and Read advances.
 */
#include "package/package_source.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"

namespace stp {

void ReadExact(TPackageSource& Source, void* Buffer, std::size_t Count) {
  auto* out = static_cast<unsigned char*>(Buffer);
  while (Count > 0) {
    const std::size_t n = Source.Read(out, Count);
    if (n == 0) throw EReadError(u"Stream read error");
    out += n;
    Count -= n;
  }
}

void TMemoryPackageSource::Seek(std::int64_t Offset) {
  if (Offset < 0) throw EReadError(u"Stream read error");
  FPosition = Offset;
}

std::size_t TMemoryPackageSource::Read(void* Buffer, std::size_t Count) {
  const auto size = static_cast<std::int64_t>(FBytes.size());
  // A position at or past the end, which Seek allows, reads nothing.
  if (FPosition >= size) return 0;
  const std::size_t n = std::min<std::size_t>(Count, static_cast<std::size_t>(size - FPosition));
  std::memcpy(Buffer, FBytes.data() + FPosition, n);
  FPosition += static_cast<std::int64_t>(n);
  return n;
}

}  // namespace stp
