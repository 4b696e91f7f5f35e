// Decoding of the cipher envelope. Every failure gives the empty text; this
// is the one place where errors of the cipher layer are swallowed, because
// the caller can act on nothing but "no table".
#include <memory>

#include "envelope/ansi.h"
#include "envelope/catalogue.h"
#include "envelope/envelope.h"
#include "envelope/envelope_key.h"

namespace stp {
namespace {

constexpr std::size_t kMinEnvelopeChars = 11;

std::u16string Decode(const std::u16string& Text, const std::u16string& Key) {
  if (Text.size() < kMinEnvelopeChars) return {};
  // Signed differences of code units: a lower code gives a negative index.
  const int hashIndex = static_cast<int>(Text[4]) - static_cast<int>(Text[9]);
  const int cipherIndex = static_cast<int>(Text[3]) - static_cast<int>(Text[8]);
  if (hashIndex < 0 || hashIndex >= kHashCount) return {};
  if (cipherIndex < 0 || cipherIndex >= kCipherCount) return {};

  std::unique_ptr<THash> hash = CreateHash(hashIndex);
  std::unique_ptr<TCipher> cipher = CreateCipher(cipherIndex);
  const TEnvelopeKey key(*hash, *cipher, Text, Key);

  std::size_t ivChars = 0;
  if (auto* block = dynamic_cast<TBlockCipher*>(cipher.get())) {
    ivChars = static_cast<std::size_t>(block->GetBlockSize()) / 8;
    const std::string iv = TextToAnsi(Text.substr(kEnvelopeHeaderChars, ivChars));
    if (iv.size() != ivChars) return {};
    block->Init(key.Data(), key.KeyBits(), reinterpret_cast<const std::uint8_t*>(iv.data()));
  } else {
    cipher->Init(key.Data(), key.KeyBits(), nullptr);
  }

  const std::size_t bodyStart = kEnvelopeHeaderChars + ivChars;
  const std::u16string body = Text.size() > bodyStart ? Text.substr(bodyStart) : std::u16string();
  std::u16string plain = cipher->DecryptString(body);
  cipher->Burn();
  return plain;
}

}  // namespace

std::u16string DecodeCipherEnvelope(const std::u16string& Text,
                                    const std::u16string& Key) noexcept {
  try {
    return Decode(Text, Key);
  } catch (...) {
    // Cipher, hash, conversion and allocation failures alike: no table.
    return {};
  }
}

}  // namespace stp
