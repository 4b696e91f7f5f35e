// Registry access for the wizard and the shell-folder lookup: create a key,
// write and read string values. Every call opens its own key with full
// access and closes it before returning, also on failure.
#pragma once

#include <windows.h>

#include <string>

#include "shellutil/win_owned.h"

namespace stp {

// Creates KeyPath (relative to RootKey, every missing key on the way) as a
// non-volatile key. Returns true; a refusal raises ERegistryError.
bool CreateRegKey(HKEY RootKey, const std::u16string& KeyPath);

// Writes Value as a REG_SZ value, creating the key when missing. False when
// the key can neither be opened nor created; a refused write raises
// ERegistryError.
bool WriteRegString(HKEY RootKey, const std::u16string& KeyPath, const std::u16string& ValueName,
                    const std::u16string& Value);

// The text of a REG_SZ or REG_EXPAND_SZ value up to its first NUL, not
// expanded. A missing key or value, or one of zero length, reads as "";
// a value of another type raises ERegistryError.
std::u16string ReadRegString(HKEY RootKey, const std::u16string& KeyPath,
                             const std::u16string& ValueName);

// A key seen as an INI file: sections are its sub-keys, idents their values.
// The key is opened with full access and created when missing.
class TRegIniFile {
 public:
  TRegIniFile(HKEY RootKey, const std::u16string& KeyPath);

  // The string value Ident of sub-key Section, or Default when the sub-key
  // or the value is missing. A value of another type raises ERegistryError.
  std::u16string ReadString(const std::u16string& Section, const std::u16string& Ident,
                            const std::u16string& Default) const;

 private:
  OwnedKey FKey;  // empty when the key could not be opened or created
};

}  // namespace stp
