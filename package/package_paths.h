// Where a row of the file table puts its file: the folder-text rules, the
// system-folder tokens, the containment test every packaged path must pass,
// and the creation of missing folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stp {

// Folder texts and names are written with "\"; POSIX paths use "/".
#ifdef _WIN32
inline constexpr char16_t kPathDelimiter = u'\\';
#else
inline constexpr char16_t kPathDelimiter = u'/';
#endif

// "/" and "\" both separate packaged paths, whatever the platform.
inline bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A packaged path (folder text or file name) in the platform's form.
std::u16string NativePackagePath(std::u16string_view Path);

// True when Path, appended to a folder ending with a separator, names
// something inside that folder. Refused: a leading separator (absolute,
// rooted or UNC), a colon anywhere (drive-qualified, or a stream name on
// Windows), a segment made of dots and spaces only with two dots or more
// (".." and what Windows trims to it), and U+0000. The empty text is
// contained.
bool IsContainedPath(std::u16string_view Path);

// A folder text beginning with "$" is a system-folder entry.
inline bool IsSystemFolderEntry(std::u16string_view FolderText) {
  return !FolderText.empty() && FolderText.front() == u'$';
}

// For a system-folder entry, the part of the folder text that follows the
// system folder. Its token is "$System$" when the text contains "System"
// (exact case) anywhere, otherwise "$Third$"; the token matches in any
// letter case. The text must begin with its token, hold it only once, and
// the rest must be contained; otherwise there is no answer: such a text
// would name a folder relative to the process's current folder, or one
// outside the system folder. Separators right after the token ("$System$\")
// are dropped from the rest, since the system folder ends with one.
std::optional<std::u16string_view> SystemFolderRest(std::u16string_view FolderText);

// Creates Path, a native path, and its missing parents. A trailing
// separator is dropped;
// a path shorter than three characters, an existing one, or one that is
// its own parent needs nothing. The parent is everything up to and
// including the last separator (or, on Windows, drive colon); an empty one
// (a relative path) raises EFCreateError. A folder that cannot be created
// is not reported: the file created in it fails instead.
void EnsureFolder(std::u16string_view Path);

}  // namespace stp
