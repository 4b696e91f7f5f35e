// The small interfaces every cipher of the catalogue sits behind: TCipher for
// all nine, TBlockCipher for the eight block ciphers, whose strings are always
// deciphered in 8-bit CFB. A block cipher supplies GetMaxKeySize,
// GetBlockSize, ExpandKey, EncryptBlock and WipeKeySchedule; key setup, the
// IV, the CFB register and wiping are common. A keyed cipher is burnt by its
// algorithm's destructor, so freeing one wipes it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "envelope/wipe.h"

namespace stp {

using Bytes = std::vector<std::uint8_t>;

class TCipher {
 public:
  virtual ~TCipher() = default;
  TCipher(const TCipher&) = delete;
  TCipher& operator=(const TCipher&) = delete;

  // Largest key accepted by Init, in bits.
  virtual int GetMaxKeySize() const = 0;
  // Key setup: Size is in bits (> 0, a multiple of 4, at most GetMaxKeySize);
  // the first Size / 8 bytes of Key are used. InitVector is GetBlockSize / 8
  // bytes or null. Raises ECipherError("Invalid key size").
  virtual void Init(const std::uint8_t* Key, int Size, const std::uint8_t* InitVector);
  // Wipes the key material; the object becomes unkeyed.
  virtual void Burn() = 0;
  // Brings the chaining state back to where key setup left it.
  virtual void Reset() = 0;
  // Deciphers Size bytes from In to Out (they may be the same buffer).
  virtual void Decrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) = 0;
  // Base64 text in, deciphered UTF-16 text out.
  virtual std::u16string DecryptString(const std::u16string& Str);

  // Mirror images used by the package writer.
  virtual void Encrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) = 0;
  // UTF-16LE bytes of Str enciphered, then standard Base64 with "=" padding.
  std::u16string EncryptString(const std::u16string& Str);

  bool Initialized() const { return fInitialized; }

 protected:
  TCipher() = default;
  // The algorithm's key schedule over the first Size / 8 bytes of Key.
  virtual void ExpandKey(const std::uint8_t* Key, int Size) = 0;
  // Runs after ExpandKey: installs the IV (block ciphers) or KeyOrg (RC4).
  virtual void AfterKeySetup(const std::uint8_t* InitVector) = 0;
  void RequireKey() const;  // raises ECipherError("Cipher not initialized")

  bool fInitialized = false;
};

class TBlockCipher : public TCipher {
 public:
  // 64 or 128.
  virtual int GetBlockSize() const = 0;
  // One block forwards under the current key; raises when unkeyed.
  void EncryptECB(const std::uint8_t* In, std::uint8_t* Out);
  // 8-bit CFB over Size bytes; CV carries over between calls.
  void DecryptCFB8bit(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size);
  void EncryptCFB8bit(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size);

  void Reset() override;
  void Decrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) override {
    DecryptCFB8bit(In, Out, Size);
  }
  void Encrypt(const std::uint8_t* In, std::uint8_t* Out, std::size_t Size) override {
    EncryptCFB8bit(In, Out, Size);
  }
  std::u16string DecryptString(const std::u16string& Str) override;

  const std::uint8_t* IV() const { return IV_; }
  const std::uint8_t* CV() const { return CV_; }

 protected:
  // Algorithm: one block forwards, key schedule already expanded.
  virtual void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) const = 0;
  // Algorithm: overwrite the key schedule. Called by Burn.
  virtual void WipeKeySchedule() = 0;

 public:
  // Key schedule wiped, IV and CV filled with 255, unkeyed.
  void Burn() override;

 protected:
  void AfterKeySetup(const std::uint8_t* InitVector) override;
  std::size_t BlockBytes() const { return static_cast<std::size_t>(GetBlockSize()) / 8; }

  std::uint8_t IV_[16] = {};
  std::uint8_t CV_[16] = {};
};

}  // namespace stp
