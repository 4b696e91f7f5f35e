// Key setup, the CFB-8 register, string framing and wiping, common to every
// cipher of the catalogue.
#include "envelope/cipher.h"

#include <cstring>

#include "common/errors.h"
#include "common/text.h"
#include "envelope/base64.h"

namespace stp {
namespace {

// The bytes of m characters, two per character, low byte first.
Bytes TextBytes(const std::u16string& Str) {
  Bytes bytes(2 * Str.size());
  for (std::size_t k = 0; k < Str.size(); ++k) {
    bytes[2 * k] = static_cast<std::uint8_t>(Str[k] & 0xFF);
    bytes[2 * k + 1] = static_cast<std::uint8_t>(Str[k] >> 8);
  }
  return bytes;
}

std::u16string BytesText(const Bytes& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < out.size(); ++k) {
    out[k] = static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  }
  return out;
}

// Base64 text -> the bytes of the characters it stands for: an odd last
// byte is dropped before deciphering, as the characters would drop it.
Bytes DecodeCharacterBytes(const std::u16string& Str) {
  Bytes bytes = DecodeBase64Bytes(Str);
  bytes.resize(bytes.size() / 2 * 2);
  return bytes;
}

}  // namespace

void TCipher::Init(const std::uint8_t* Key, int Size, const std::uint8_t* InitVector) {
  if (fInitialized) Burn();
  if (Size <= 0 || Size % 4 != 0 || Size > GetMaxKeySize()) {
    throw ECipherError(u"Invalid key size");
  }
  fInitialized = true;
  try {
    ExpandKey(Key, Size);
    AfterKeySetup(InitVector);
  } catch (...) {
    // Never leave a half-built schedule marked as keyed.
    Burn();
    throw;
  }
}

void TCipher::RequireKey() const {
  if (!fInitialized) throw ECipherError(u"Cipher not initialized");
}

std::u16string TCipher::DecryptString(const std::u16string& Str) {
  Bytes bytes = DecodeCharacterBytes(Str);
  Decrypt(bytes.data(), bytes.data(), bytes.size());
  return BytesText(bytes);
}

std::u16string TCipher::EncryptString(const std::u16string& Str) {
  Bytes bytes = TextBytes(Str);
  Encrypt(bytes.data(), bytes.data(), bytes.size());
  return Widen(EncodeBase64(bytes.data(), bytes.size()));
}

void TBlockCipher::EncryptECB(const std::uint8_t* In, std::uint8_t* Out) {
  RequireKey();
  // Through a copy, so In and Out may be the same block whatever the
  // algorithm does with its arguments.
  std::uint8_t block[16];
  EncryptBlock(In, block);
  std::memcpy(Out, block, BlockBytes());
  SecureFill(block, sizeof block, 0);
}

void TBlockCipher::DecryptCFB8bit(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) {
  RequireKey();
  const std::size_t b = BlockBytes();
  std::uint8_t keystream[16];
  for (std::size_t i = 0; i < Size; ++i) {
    EncryptBlock(CV_, keystream);
    const std::uint8_t c = In[i];  // read first: In and Out may be one buffer
    Out[i] = c ^ keystream[0];
    std::memmove(CV_, CV_ + 1, b - 1);
    CV_[b - 1] = c;
  }
  SecureFill(keystream, sizeof keystream, 0);
}

void TBlockCipher::EncryptCFB8bit(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) {
  RequireKey();
  const std::size_t b = BlockBytes();
  std::uint8_t keystream[16];
  for (std::size_t i = 0; i < Size; ++i) {
    EncryptBlock(CV_, keystream);
    const std::uint8_t c = static_cast<std::uint8_t>(In[i] ^ keystream[0]);
    Out[i] = c;
    std::memmove(CV_, CV_ + 1, b - 1);
    CV_[b - 1] = c;
  }
  SecureFill(keystream, sizeof keystream, 0);
}

void TBlockCipher::Reset() {
  RequireKey();
  std::memcpy(CV_, IV_, BlockBytes());
}

std::u16string TBlockCipher::DecryptString(const std::u16string& Str) {
  // Strings are always deciphered in 8-bit CFB, whatever else the cipher does.
  Bytes bytes = DecodeCharacterBytes(Str);
  DecryptCFB8bit(bytes.data(), bytes.data(), bytes.size());
  return BytesText(bytes);
}

void TBlockCipher::Burn() {
  WipeKeySchedule();
  SecureFill(IV_, sizeof IV_, 255);
  SecureFill(CV_, sizeof CV_, 255);
  fInitialized = false;
}

void TBlockCipher::AfterKeySetup(const std::uint8_t* InitVector) {
  const std::size_t b = BlockBytes();
  if (InitVector) {
    std::memcpy(IV_, InitVector, b);
  } else {
    // No IV given: the encryption of an all-zero block under the new key.
    std::memset(IV_, 0, sizeof IV_);
    EncryptECB(IV_, IV_);
  }
  Reset();
}

}  // namespace stp
