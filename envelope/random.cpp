/*
 * Fills a buffer from the operating system's cryptographic generator and loops until every
 * requested byte is written, raising EOSError on any failure other than an interrupted getrandom
 * call.
 */
#include "envelope/random.h"

#include "common/errors.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

namespace stp {

#ifdef _WIN32

void FillRandom(std::uint8_t* Out, std::size_t Size) {
  while (Size > 0) {
    // Each request is capped at 0x10000000 so it fits a ULONG; for example, 0x18000000 bytes go as
    // 0x10000000, then 0x08000000.
    const ULONG n = Size > 0x10000000 ? 0x10000000 : static_cast<ULONG>(Size);
    const NTSTATUS status = ::BCryptGenRandom(nullptr, Out, n, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) throw EOSError(u"BCryptGenRandom", static_cast<unsigned long>(status));
    Out += n;
    Size -= n;
  }
}

#else

void FillRandom(std::uint8_t* Out, std::size_t Size) {
  while (Size > 0) {
    const ssize_t n = ::getrandom(Out, Size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;  // interrupted before any byte was written
      throw EOSError(u"getrandom", static_cast<unsigned long>(errno));
    }
    // getrandom can return fewer bytes than asked, so the loop advances past them and requests the
    // rest.
    Out += n;
    Size -= static_cast<std::size_t>(n);
  }
}

#endif

}  // namespace stp
