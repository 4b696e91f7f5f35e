// The envelope decoder must give a text or the empty text for any input,
// never raise, crash or read out of bounds; and what the encoder writes, the
// decoder reads back.
//
// Input: byte 0 picks the form (bit 7: UTF-16 code units in pairs, else
// 8-bit characters widened one by one) and the key text's length (bits
// 0-3); then the key text's characters, then the envelope text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "envelope/catalogue.h"
#include "envelope/envelope.h"

namespace {

std::u16string TakeText(const std::uint8_t*& p, const std::uint8_t* end, std::size_t count,
                        bool wide) {
  std::u16string s;
  while (p < end && s.size() < count) {
    if (wide) {
      if (end - p < 2) break;
      s += static_cast<char16_t>(p[0] | (p[1] << 8));
      p += 2;
    } else {
      s += static_cast<char16_t>(*p++);
    }
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool wide = data[0] & 0x80;
  const std::size_t keyChars = data[0] & 0x0F;
  const std::uint8_t* p = data + 1;
  const std::uint8_t* end = data + size;
  const std::u16string key = TakeText(p, end, keyChars, wide);
  const std::u16string text = TakeText(p, end, static_cast<std::size_t>(-1), wide);

  const std::u16string plain = stp::DecodeCipherEnvelope(text, key);
  // Each plain character needs at least two Base64 characters of the body.
  if (plain.size() > text.size() / 2) std::abort();

  // The same bytes as plain text: the encoder's envelope decodes back.
  const int cipher = size > 1 ? data[1] % stp::kCipherCount : 0;
  const int hash = size > 2 ? data[2] % stp::kHashCount : 0;
  stp::TEnvelopeOptions fixed;
  fixed.Salt = u"Fz0aZz9q";
  const auto probe = stp::CreateCipher(cipher);
  const auto* block = dynamic_cast<const stp::TBlockCipher*>(probe.get());
  fixed.IV = std::u16string(u"iv vector 16 ch.").substr(0, block ? block->GetBlockSize() / 8 : 0);
  const std::u16string envelope = stp::EncodeCipherEnvelope(text, key, cipher, hash, fixed);
  if (stp::DecodeCipherEnvelope(envelope, key) != text) std::abort();
  return 0;
}
