#include "envelope/envelope_key.h"

#include <algorithm>

namespace stp {

TEnvelopeKey::TEnvelopeKey(THash& Hash, const TCipher& Cipher, const std::u16string& Text,
                           const std::u16string& Key)
    : fDigest(static_cast<std::size_t>(Hash.GetHashSize()) / 8),
      fKeyBits(std::min(Cipher.GetMaxKeySize(), Hash.GetHashSize())) {
  Hash.Init();
  // Two calls feed the same bytes as one over the joined text, without a
  // copy of the key text.
  Hash.UpdateStr(Text.substr(0, kEnvelopeSaltChars));
  Hash.UpdateStr(Key);
  Hash.Final(fDigest.data());
}

TEnvelopeKey::~TEnvelopeKey() { SecureFill(fDigest.data(), fDigest.size(), 0); }

}  // namespace stp
