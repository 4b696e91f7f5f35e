// Key derivation shared by the envelope's decoder and encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "envelope/cipher.h"
#include "envelope/hash.h"

namespace stp {

// Characters 1-8 of an envelope.
constexpr std::size_t kEnvelopeSaltChars = 8;
// Salt and the two selector characters come before the IV.
constexpr std::size_t kEnvelopeHeaderChars = 10;

// A digest that wipes itself: it is the key.
class TEnvelopeKey {
 public:
  // Hashes the UTF-16LE bytes of the salt (the first eight characters of
  // Text) followed by those of Key. The key is the first KeyBits() / 8 bytes,
  // where KeyBits() is the smaller of the cipher's maximum key size and the
  // hash's digest size.
  TEnvelopeKey(THash& Hash, const TCipher& Cipher, const std::u16string& Text,
               const std::u16string& Key);
  ~TEnvelopeKey();
  TEnvelopeKey(const TEnvelopeKey&) = delete;
  TEnvelopeKey& operator=(const TEnvelopeKey&) = delete;

  const std::uint8_t* Data() const { return fDigest.data(); }
  int KeyBits() const { return fKeyBits; }

 private:
  std::vector<std::uint8_t> fDigest;
  int fKeyBits = 0;
};

}  // namespace stp
