/*
 * Maps catalogue indices to new cipher and hash objects, and short names to indices. The name
 * tables and the switch cases share one order, so an entry moved in one must move in the other.
 */
#include "envelope/catalogue.h"

#include "envelope/blowfish.h"
#include "envelope/cast128.h"
#include "envelope/cast256.h"
#include "envelope/des.h"
#include "envelope/haval.h"
#include "envelope/idea.h"
#include "envelope/md5.h"
#include "envelope/rc4.h"
#include "envelope/rijndael.h"
#include "envelope/sha1.h"
#include "envelope/sha256.h"
#include "envelope/sha512.h"
#include "envelope/twofish.h"

namespace stp {
namespace {

constexpr const char* kCipherNames[kCipherCount] = {"blowfish", "cast128", "cast256", "des", "3des",
                                                    "aes",      "rc4",     "twofish", "idea"};
constexpr const char* kHashNames[kHashCount] = {"haval", "md5", "sha1", "sha256", "sha512"};

// Keeps the low seven bits: 129 gives 1 (CAST-128), and -1 gives 127, a row with no algorithm.
int Row(int Index) { return Index & 127; }

int IndexOf(std::string_view name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) {
    // Exact, case-sensitive comparison; the first match wins.
    if (name == names[i]) return i;
  }
  return -1;
}

}  // namespace

std::unique_ptr<TCipher> CreateCipher(int Index, std::unique_ptr<TCipher> Default) {
  switch (Row(Index)) {
    case 0:
      return std::make_unique<TBlowfish>();
    case 1:
      return std::make_unique<TCast128>();
    case 2:
      return std::make_unique<TCast256>();
    case 3:
      return std::make_unique<TDES>();
    case 4:
      return std::make_unique<T3DES>();
    case 5:
      return std::make_unique<TRijndael>();
    case 6:
      return std::make_unique<TRC4>();
    case 7:
      return std::make_unique<TTwofish>();
    case 8:
      return std::make_unique<TIdea>();
    default:
      // Only here is Default handed on; on every other path it is freed when the function returns.
      return Default;
  }
}

std::unique_ptr<THash> CreateHash(int Index, std::unique_ptr<THash> Default) {
  switch (Row(Index)) {
    case 0:
      return std::make_unique<THaval>();
    case 1:
      return std::make_unique<TMD5>();
    case 2:
      return std::make_unique<TSHA1>();
    case 3:
      return std::make_unique<TSHA256>();
    case 4:
      return std::make_unique<TSHA512>();
    default:
      return Default;
  }
}

int CipherIndexOf(std::string_view name) { return IndexOf(name, kCipherNames, kCipherCount); }
int HashIndexOf(std::string_view name) { return IndexOf(name, kHashNames, kHashCount); }

const char* CipherName(int Index) {
  // There is no reduction by Row here: CipherName(129) is null although CreateCipher(129) builds
  // CAST-128.
  return Index >= 0 && Index < kCipherCount ? kCipherNames[Index] : nullptr;
}
const char* HashName(int Index) {
  return Index >= 0 && Index < kHashCount ? kHashNames[Index] : nullptr;
}

}  // namespace stp
