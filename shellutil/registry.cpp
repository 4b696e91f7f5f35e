#include "shellutil/registry.h"

#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/text.h"

namespace stp {

namespace {

// Both leave the owner empty on failure: the out-slot is not a key then.
OwnedKey CreateKey(HKEY root, const std::u16string& path) {
  OwnedKey key;
  if (::RegCreateKeyExW(root, AsWide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    key.Release();
  }
  return key;
}

OwnedKey OpenKey(HKEY root, const std::u16string& path) {
  OwnedKey key;
  if (::RegOpenKeyExW(root, AsWide(path), 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS) {
    key.Release();
  }
  return key;
}

// The string in a value; nullopt when the value is missing or cannot be
// sized. Zero-length data reads as "" whatever its type.
std::optional<std::u16string> QueryString(HKEY key, const std::u16string& name) {
  DWORD type = REG_NONE;
  DWORD bytes = 0;
  if (::RegQueryValueExW(key, AsWide(name), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (bytes == 0) return std::u16string();
  // One spare zeroed character: stored strings need not end with a NUL, and
  // an odd byte count must not leave half a character unread.
  std::vector<wchar_t> buffer;
  LONG status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {  // the value may grow between the calls
    buffer.assign(bytes / sizeof(wchar_t) + 2, L'\0');
    DWORD capacity = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    status = ::RegQueryValueExW(key, AsWide(name), nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer.data()), &capacity);
    bytes = capacity;
  }
  if (status != ERROR_SUCCESS) {
    throw ERegistryError(FormatText1(u"Failed to get data for '%s'", name));
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw ERegistryError(FormatText1(u"Invalid data type for '%s'", name));
  }
  return FromWide(buffer.data());  // up to the first NUL
}

}  // namespace

bool CreateRegKey(HKEY RootKey, const std::u16string& KeyPath) {
  OwnedKey key = CreateKey(RootKey, KeyPath);
  if (!key) throw ERegistryError(FormatText1(u"Failed to create key %s", KeyPath));
  return true;
}

bool WriteRegString(HKEY RootKey, const std::u16string& KeyPath, const std::u16string& ValueName,
                    const std::u16string& Value) {
  OwnedKey key = CreateKey(RootKey, KeyPath);
  if (!key) return false;
  const DWORD bytes = static_cast<DWORD>((Value.size() + 1) * sizeof(char16_t));
  if (::RegSetValueExW(key.Get(), AsWide(ValueName), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(Value.c_str()), bytes) != ERROR_SUCCESS) {
    throw ERegistryError(FormatText1(u"Failed to set data for '%s'", ValueName));
  }
  return true;
}

std::u16string ReadRegString(HKEY RootKey, const std::u16string& KeyPath,
                             const std::u16string& ValueName) {
  OwnedKey key = OpenKey(RootKey, KeyPath);
  if (!key) return u"";
  return QueryString(key.Get(), ValueName).value_or(u"");
}

TRegIniFile::TRegIniFile(HKEY RootKey, const std::u16string& KeyPath)
    : FKey(CreateKey(RootKey, KeyPath)) {}

std::u16string TRegIniFile::ReadString(const std::u16string& Section, const std::u16string& Ident,
                                       const std::u16string& Default) const {
  if (!FKey) return Default;
  OwnedKey section = OpenKey(FKey.Get(), Section);
  if (!section) return Default;
  return QueryString(section.Get(), Ident).value_or(Default);
}

}  // namespace stp
