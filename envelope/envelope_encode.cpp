// Writing of cipher envelopes, for the package writer and the stp tool. The
// result is plain ASCII, so it survives the trailer's 8-bit form under any
// ANSI code page.
#include <memory>

#include "common/errors.h"
#include "envelope/catalogue.h"
#include "envelope/envelope.h"
#include "envelope/envelope_key.h"
#include "envelope/random.h"

namespace stp {
namespace {

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';

bool IsPrintableAscii(char16_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }

bool AllPrintableAscii(const std::u16string& s) {
  for (char16_t c : s) {
    if (!IsPrintableAscii(c)) return false;
  }
  return true;
}

// Count characters drawn uniformly from alphabet; rejection sampling keeps
// the draw unbiased for alphabets whose size does not divide 256.
std::u16string RandomText(std::size_t count, std::u16string_view alphabet) {
  const unsigned limit = 256 - 256 % alphabet.size();
  std::u16string out;
  std::uint8_t pool[64];
  while (out.size() < count) {
    FillRandom(pool, sizeof pool);
    for (std::uint8_t b : pool) {
      if (b < limit && out.size() < count) out += alphabet[b % alphabet.size()];
    }
  }
  return out;
}

std::u16string PrintableAlphabet() {
  std::u16string s;
  for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c) s += c;
  return s;
}

// Letters and digits: even less the largest index, they stay printable.
constexpr std::u16string_view kSaltAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::u16string EncodeCipherEnvelope(const std::u16string& Plain, const std::u16string& Key,
                                    int CipherIndex, int HashIndex,
                                    const TEnvelopeOptions& Options) {
  if (CipherIndex < 0 || CipherIndex >= kCipherCount) throw ECipherError(u"Invalid cipher index");
  if (HashIndex < 0 || HashIndex >= kHashCount) throw ECipherError(u"Invalid hash index");

  const std::u16string salt =
      Options.Salt ? *Options.Salt : RandomText(kEnvelopeSaltChars, kSaltAlphabet);
  if (salt.size() != kEnvelopeSaltChars || !AllPrintableAscii(salt)) {
    throw ECipherError(u"Invalid envelope salt");
  }
  // The selectors: character 4 less character 9 is the cipher index,
  // character 5 less character 10 the hash index.
  const char16_t cipherSelector = static_cast<char16_t>(salt[3] - CipherIndex);
  const char16_t hashSelector = static_cast<char16_t>(salt[4] - HashIndex);
  if (!IsPrintableAscii(cipherSelector) || !IsPrintableAscii(hashSelector)) {
    throw ECipherError(u"Invalid envelope salt");
  }

  std::unique_ptr<THash> hash = CreateHash(HashIndex);
  std::unique_ptr<TCipher> cipher = CreateCipher(CipherIndex);
  const TEnvelopeKey key(*hash, *cipher, salt, Key);

  std::u16string iv;
  if (auto* block = dynamic_cast<TBlockCipher*>(cipher.get())) {
    const std::size_t ivChars = static_cast<std::size_t>(block->GetBlockSize()) / 8;
    iv = Options.IV ? *Options.IV : RandomText(ivChars, PrintableAlphabet());
    if (iv.size() != ivChars || !AllPrintableAscii(iv)) throw ECipherError(u"Invalid envelope IV");
    std::uint8_t ivBytes[16];
    for (std::size_t i = 0; i < ivChars; ++i) ivBytes[i] = static_cast<std::uint8_t>(iv[i]);
    block->Init(key.Data(), key.KeyBits(), ivBytes);
  } else {
    if (Options.IV && !Options.IV->empty()) throw ECipherError(u"Invalid envelope IV");
    cipher->Init(key.Data(), key.KeyBits(), nullptr);
  }

  std::u16string envelope = salt;
  envelope += cipherSelector;
  envelope += hashSelector;
  envelope += iv;
  envelope += cipher->EncryptString(Plain);
  cipher->Burn();
  return envelope;
}

}  // namespace stp
