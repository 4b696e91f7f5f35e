// The catalogue of the envelope's algorithms: nine ciphers and five hashes,
// each picked by a small index.
//
//   cipher 0 Blowfish  1 CAST-128  2 CAST-256  3 DES  4 Triple DES
//          5 Rijndael (AES)  6 RC4  7 Twofish  8 IDEA
//   hash   0 HAVAL-256/5  1 MD5  2 SHA-1  3 SHA-256  4 SHA-512
#pragma once

#include <memory>
#include <string_view>

#include "envelope/cipher.h"
#include "envelope/hash.h"

namespace stp {

constexpr int kCipherCount = 9;
constexpr int kHashCount = 5;

// A new, unkeyed cipher of the row with that index. The index is first
// reduced modulo 128 to 0-127 (its low seven bits, so -1 counts as 127). An
// index without a row hands back Default unchanged; Default, which may be
// null, is freed when a row exists.
std::unique_ptr<TCipher> CreateCipher(int Index, std::unique_ptr<TCipher> Default = nullptr);

// The same for the hash catalogue; the new hash is not yet initialised.
std::unique_ptr<THash> CreateHash(int Index, std::unique_ptr<THash> Default = nullptr);

// Short names for tools and tests: "blowfish", "cast128", "cast256", "des",
// "3des", "aes", "rc4", "twofish", "idea" and "haval", "md5", "sha1",
// "sha256", "sha512". Unknown names give -1.
int CipherIndexOf(std::string_view name);
int HashIndexOf(std::string_view name);
const char* CipherName(int Index);  // null outside the catalogue
const char* HashName(int Index);

}  // namespace stp
