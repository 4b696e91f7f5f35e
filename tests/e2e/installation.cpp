/*
 * Helpers the end-to-end tests use to inspect and reset what an installation touches on disk and
 * in the registry. File helpers take full UTF-16 paths and pass them to the wide Win32 calls
 * through AsWide, and listing walks a folder tree recursively into relative paths with sizes. The
 * uninstall key under HKEY_LOCAL_MACHINE is read in this process's own registry view, but tested
 * and deleted in both the 32-bit and 64-bit views. The creating and removing helpers ignore
 * failures, so they can run whether or not anything is present.
 */
#include "tests/e2e/installation.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "common/text.h"
#include "shellutil/win_owned.h"

namespace stp::e2e {

// Any readable attributes count, so a folder exists as well as a file.
bool Exists(const std::u16string& path) {
  return ::GetFileAttributesW(AsWide(path)) != INVALID_FILE_ATTRIBUTES;
}

bool FolderIsEmpty(const std::u16string& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW(AsWide(folder + u"\\*"), &data);
  // A folder that cannot be listed, a missing one included, counts as empty.
  if (find == INVALID_HANDLE_VALUE) return true;
  bool empty = true;
  do {
    std::u16string name = FromWide(data.cFileName);
    if (name != u"." && name != u"..") empty = false;
  } while (empty && ::FindNextFileW(find, &data));
  ::FindClose(find);
  return empty;
}

void MakeFolder(const std::u16string& folder) {
  ::SHCreateDirectoryExW(nullptr, AsWide(folder), nullptr);
}

void RemoveTree(const std::u16string& folder) {
  // pFrom must end with two NULs: the explicit one here plus the string's own terminator.
  std::u16string from = folder + u'\0';  // double-NUL list of one
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = AsWide(from);
  // No confirmation, progress or error UI, and the result is ignored, so a missing folder is no
  // error.
  op.fFlags = FOF_NO_UI;
  ::SHFileOperationW(&op);
}

void MakeFile(const std::u16string& path) {
  // CREATE_ALWAYS truncates an existing file to zero bytes.
  OwnedFile file(::CreateFileW(AsWide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string FileBytes(const std::u16string& path) {
  OwnedFile file(::CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  // Reads 64 KiB at a time until ReadFile fails or reports zero bytes at end of file.
  while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  return bytes;
}

namespace {

void ListInto(const std::u16string& root, const std::u16string& relative,
              std::vector<TFileEntry>& files) {
  WIN32_FIND_DATAW data;
  // E.g. root C:\x with relative a\b lists C:\x\a\b, and its file c.txt is stored as a\b\c.txt.
  const std::u16string folder = relative.empty() ? root : root + u"\\" + relative;
  HANDLE find = ::FindFirstFileW(AsWide(folder + u"\\*"), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string name = FromWide(data.cFileName);
    if (name == u"." || name == u"..") continue;
    const std::u16string path = relative.empty() ? name : relative + u"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListInto(root, path, files);
    } else {
      // The size joins both 32-bit halves: high 1 and low 5 give 4294967301.
      files.push_back({path, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow});
    }
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
}

}  // namespace

std::vector<TFileEntry> ListFiles(const std::u16string& folder) {
  std::vector<TFileEntry> files;
  ListInto(folder, u"", files);
  // Plain UTF-16 code-unit comparison, so the order is case-sensitive.
  std::sort(files.begin(), files.end(),
            [](const TFileEntry& a, const TFileEntry& b) { return a.path < b.path; });
  return files;
}

std::u16string ShortcutFile(TShellFolderKind kind) {
  return GetShellFolder(kind) + u"\\" + kProductName + u".lnk";
}

std::vector<TRegValue> UninstallValues() {
  OwnedKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, AsWide(std::u16string(kUninstallKey)), 0, KEY_READ,
                      key.Put()) != ERROR_SUCCESS) {
    return {};
  }
  std::vector<TRegValue> values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[4096];
    DWORD dataBytes = sizeof data;
    if (::RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type, data, &dataBytes) !=
        ERROR_SUCCESS) {
      break;
    }
    // nameLength comes back as the character count without the terminator.
    TRegValue value{FromWide(name, nameLength), type, u""};
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      // Registry string sizes are in bytes, so 10 bytes give 5 UTF-16 units, the last usually the
      // NUL removed below.
      value.text = FromWide(reinterpret_cast<const wchar_t*>(data), dataBytes / sizeof(wchar_t));
      if (!value.text.empty() && value.text.back() == u'\0') value.text.pop_back();
    }
    values.push_back(value);
  }
  std::sort(values.begin(), values.end(),
            [](const TRegValue& a, const TRegValue& b) { return a.name < b.name; });
  return values;
}

bool UninstallKeyExists() {
  // A key in either the 32-bit or the 64-bit view counts.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    OwnedKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, AsWide(std::u16string(kUninstallKey)), 0,
                        KEY_READ | view, key.Put()) == ERROR_SUCCESS) {
      return true;
    }
  }
  return false;
}

void DeleteUninstallKey() {
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, AsWide(std::u16string(kUninstallKey)), view, 0);
  }
}

}  // namespace stp::e2e
