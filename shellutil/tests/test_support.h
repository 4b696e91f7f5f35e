// Small helpers for the Windows tests: a scratch folder, raw registry
// values that are put back afterwards, and file checks.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "shellutil/win_owned.h"

namespace stp::testing {

inline std::filesystem::path ToPath(const std::u16string& text) {
  // Built from the wide form so the UTF-16 text passes to the path without a narrow code-page
  // conversion.
  return std::filesystem::path(std::wstring(AsWide(text)));
}

inline std::u16string ToText(const std::filesystem::path& path) {
  return FromWide(path.wstring().c_str());
}

inline bool FileExists(const std::u16string& path) {
  const DWORD attributes = ::GetFileAttributesW(AsWide(path));
  // A missing path gives INVALID_FILE_ATTRIBUTES; a folder of that name does not count as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline bool FolderExists(const std::u16string& path) {
  const DWORD attributes = ::GetFileAttributesW(AsWide(path));
  // Same check as FileExists with the folder bit required instead of excluded.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh folder under the temporary folder, removed with its content.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::u16string& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // The process id keeps concurrent runs apart; e.g. name "stp_x" with process 1234 gives
    // %TEMP%stp_x_1234, since GetTempPathW ends with a backslash.
    path_ = FromWide(temp) + name + u"_" + IntToText(::GetCurrentProcessId());
    // Anything left from an earlier run under the same name is removed before the folder is made
    // again.
    std::filesystem::remove_all(ToPath(path_));
    std::filesystem::create_directories(ToPath(path_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(ToPath(path_), ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Without a trailing backslash.
  const std::u16string& Path() const { return path_; }

  // Creates the folder (and its parents) below the scratch folder.
  std::u16string MakeFolder(const std::u16string& relative) const {
    const std::u16string full = path_ + u"\\" + relative;
    std::filesystem::create_directories(ToPath(full));
    return full;
  }

  // Creates a small file below the scratch folder, parents included.
  std::u16string MakeFile(const std::u16string& relative) const {
    const std::u16string full = path_ + u"\\" + relative;
    // Creates the parent folders only; the file itself comes from CreateFileW.
    std::filesystem::create_directories(ToPath(full).parent_path());
    OwnedFile file(::CreateFileW(AsWide(full), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    // A failed create throws with the last Win32 error and the path.
    if (!file) ThrowLastError(u"CreateFileW", full);
    DWORD written = 0;
    ::WriteFile(file.Get(), "MZ", 2, &written, nullptr);
    return full;
  }

 private:
  std::u16string path_;
};

// Remembers one registry value (or its absence) and puts it back on
// destruction, so tests may rewrite the prefix's own shell folders.
class SavedRegValue {
 public:
  // Queries twice: once for the byte count, then for the data. When the key or the value is
  // missing, data_ stays empty, which records the value as absent.
  SavedRegValue(HKEY root, std::u16string keyPath, std::u16string name)
      : root_(root), keyPath_(std::move(keyPath)), name_(std::move(name)) {
    OwnedKey key;
    if (::RegOpenKeyExW(root_, AsWide(keyPath_), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
      key.Release();
      return;
    }
    DWORD bytes = 0;
    if (::RegQueryValueExW(key.Get(), AsWide(name_), nullptr, &type_, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      return;
    }
    // Sized by the first query, then trimmed to the count the second query reports.
    data_.emplace(bytes);
    ::RegQueryValueExW(key.Get(), AsWide(name_), nullptr, &type_, data_->data(), &bytes);
    data_->resize(bytes);
  }
  // Recreates the key if it was removed meanwhile, then writes back the saved type and bytes, or
  // deletes the value when it did not exist at construction.
  ~SavedRegValue() {
    OwnedKey key;
    if (::RegCreateKeyExW(root_, AsWide(keyPath_), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          key.Put(), nullptr) != ERROR_SUCCESS) {
      key.Release();
      return;
    }
    if (data_) {
      ::RegSetValueExW(key.Get(), AsWide(name_), 0, type_, data_->data(),
                       static_cast<DWORD>(data_->size()));
    } else {
      ::RegDeleteValueW(key.Get(), AsWide(name_));
    }
  }
  SavedRegValue(const SavedRegValue&) = delete;
  SavedRegValue& operator=(const SavedRegValue&) = delete;

 private:
  HKEY root_;
  std::u16string keyPath_;
  std::u16string name_;
  DWORD type_ = REG_NONE;
  // nullopt means the value did not exist; an empty vector means it existed with zero bytes.
  std::optional<std::vector<BYTE>> data_;
};

// Raw registry writes, bypassing the code under test.
inline void SetRawValue(HKEY root, const std::u16string& keyPath, const std::u16string& name,
                        DWORD type, const void* data, DWORD bytes) {
  OwnedKey key;
  // Creates every missing key along the path; a failure throws with the status and the key path.
  LONG status = ::RegCreateKeyExW(root, AsWide(keyPath), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.Put(), nullptr);
  if (status != ERROR_SUCCESS) {
    key.Release();
    ThrowWin32Error(status, u"RegCreateKeyExW", keyPath);
  }
  status =
      ::RegSetValueExW(key.Get(), AsWide(name), 0, type, static_cast<const BYTE*>(data), bytes);
  if (status != ERROR_SUCCESS) ThrowWin32Error(status, u"RegSetValueExW", name);
}

inline void SetRawString(HKEY root, const std::u16string& keyPath, const std::u16string& name,
                         const std::u16string& value, DWORD type = REG_SZ) {
  // The byte count includes the terminating NUL, e.g. u"ab" stores 6 bytes.
  SetRawValue(root, keyPath, name, type, value.c_str(),
              static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

inline void DeleteRawValue(HKEY root, const std::u16string& keyPath, const std::u16string& name) {
  OwnedKey key;
  if (::RegOpenKeyExW(root, AsWide(keyPath), 0, KEY_ALL_ACCESS, key.Put()) == ERROR_SUCCESS) {
    ::RegDeleteValueW(key.Get(), AsWide(name));
  } else {
    key.Release();
  }
}

// Both results are ignored, so a key that does not exist is no error.
inline void DeleteRawTree(HKEY root, const std::u16string& keyPath) {
  ::RegDeleteTreeW(root, AsWide(keyPath));
  ::RegDeleteKeyW(root, AsWide(keyPath));
}

inline bool KeyExists(HKEY root, const std::u16string& keyPath) {
  OwnedKey key;
  // Opens read-only; the key exists exactly when the open succeeds.
  const bool exists =
      ::RegOpenKeyExW(root, AsWide(keyPath), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
  if (!exists) key.Release();
  return exists;
}

}  // namespace stp::testing
