// What an installation leaves on the machine, and the clean slate the tests
// start from: folders and their files, the product's shortcuts and its
// uninstall entry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shellutil/shell_folders.h"

namespace stp::e2e {

inline constexpr char16_t kProductName[] = u"青禾绘板";
inline constexpr char16_t kUninstallKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\青禾绘板";

bool Exists(const std::u16string& path);
bool FolderIsEmpty(const std::u16string& folder);
// Creates a folder with its missing parents.
void MakeFolder(const std::u16string& folder);
// Removes a folder with everything in it.
void RemoveTree(const std::u16string& folder);
// Creates an empty file.
void MakeFile(const std::u16string& path);
// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::u16string& path);

struct TFileEntry {
  std::u16string path;  // relative to the listed folder, "\" between names
  std::uint64_t bytes = 0;
};
// Every file below folder, sorted by path.
std::vector<TFileEntry> ListFiles(const std::u16string& folder);

// The product's shortcut in a shell folder of the current user.
std::u16string ShortcutFile(TShellFolderKind kind);

struct TRegValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::u16string text;  // REG_SZ data without its terminating NUL
};
// The values of the uninstall key in the registry view of this program (the
// 64-bit one for the win64 build), sorted by name; empty when there is no
// key.
std::vector<TRegValue> UninstallValues();
bool UninstallKeyExists();
// Deletes the uninstall key in both registry views.
void DeleteUninstallKey();

}  // namespace stp::e2e
