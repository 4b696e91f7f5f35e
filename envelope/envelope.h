// The cipher envelope: a self-describing enciphered text. Characters 1-8 are
// the salt, characters 4/9 and 5/10 select the cipher and the hash by the
// difference of their codes, then come the IV (one character per byte, none
// for RC4) and the Base64 ciphertext. The key is the hash of the salt and a
// key text; the setup package's file table is stored this way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stp {

// The key text the setup package's file table uses. Empty, so a package
// holds everything needed to read its table: the envelope hides the table,
// it does not protect it. Tools take it as the default of their key option.
inline constexpr std::u16string_view kDefaultKeyText = u"";

// The plain text, or the empty text when the envelope cannot be decoded.
// Never raises. An envelope carries no check value: a wrong key text or a
// damaged body decodes to meaningless characters, not to the empty text.
std::u16string DecodeCipherEnvelope(const std::u16string& Text, const std::u16string& Key) noexcept;

struct TEnvelopeOptions {
  // Eight printable ASCII characters; characters 4 and 5 less the cipher and
  // hash index must still be printable. Random letters and digits if unset.
  std::optional<std::u16string> Salt;
  // Block size / 8 printable ASCII characters, empty for RC4. Random
  // printable characters if unset.
  std::optional<std::u16string> IV;
};

// The mirror image of DecodeCipherEnvelope: an all-ASCII envelope of Plain
// under Key with the given catalogue indexes. Raises ECipherError for an
// index outside the catalogue or a salt or IV that breaks the rules above,
// EOSError when the system has no random bytes to give.
std::u16string EncodeCipherEnvelope(const std::u16string& Plain, const std::u16string& Key,
                                    int CipherIndex, int HashIndex,
                                    const TEnvelopeOptions& Options = {});

}  // namespace stp
