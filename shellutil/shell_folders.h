// Shell folders from the "Shell Folders" registry values, and shortcut
// files written and read through the shell link object. COM must be
// initialised on the calling thread (single-threaded apartment).
#pragma once

#include <string>

namespace stp {

enum TShellFolderKind : int {
  sfDesktop = 0,
  sfQuickLaunch = 1,
  sfSendTo = 2,
  sfStartMenu = 3,
  sfStartup = 4
};

// The user's folder of that kind without a trailing backslash, or "" (also
// for an ordinal outside the enumeration). The quick-launch folder is never
// empty: its fixed suffix follows the "AppData" value even when that is
// missing. Creates the Explorer key when it is missing.
std::u16string GetShellFolder(TShellFolderKind Kind);

// The folder, ending with a backslash, of the program that the shortcut
// ProductName + ".lnk" points to: in the user's quick-launch folder when
// FolderKind is exactly "QuickLaunch", otherwise in the user's "Shell
// Folders" value FolderKind and then in the all-users value "Common " +
// FolderKind. "" when nothing is found.
std::u16string FindInstalledFolder(const std::u16string& ProductName,
                                   const std::u16string& FolderKind);

// Writes a shortcut to TargetFile named after the file-name part of LinkName
// with its extension replaced by ".lnk", in the shell folder of Kind (or its
// existing SubFolder). Writes nothing when that folder is unknown; a
// shortcut that cannot be saved is silently not there. Raises when the shell
// link object cannot be created, or when the folder's registry value has a
// type other than text.
void CreateShortcut(const std::u16string& TargetFile, const std::u16string& LinkName,
                    TShellFolderKind Kind, const std::u16string& SubFolder = u"");

// The target path of a shortcut file, or "unable to resolve link".
std::u16string ResolveShortcut(const std::u16string& ShortcutFile);

}  // namespace stp
