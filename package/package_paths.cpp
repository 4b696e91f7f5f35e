#include "package/package_paths.h"

#include <vector>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"

namespace stp {
namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::size_t CountIgnoringCase(std::u16string_view text, std::u16string_view token) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + token.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(text.substr(i, token.size()), token)) ++count;
  }
  return count;
}

// Windows drops trailing dots and spaces from a path segment, so ". ." or
// "..." could end up as "..".
bool IsDotsAndSpaces(std::u16string_view segment) {
  int dots = 0;
  for (char16_t c : segment) {
    if (c == u'.') {
      ++dots;
    } else if (c != u' ') {
      return false;
    }
  }
  return dots >= 2;
}

// Separators of a native path: POSIX names may hold "\" (packaged paths
// have theirs turned into "/" before they get here).
bool IsParentDelimiter(char16_t c) {
#ifdef _WIN32
  return c == u'\\' || c == u'/' || c == u':';
#else
  return c == u'/';
#endif
}

// The longest path the system takes, in UTF-16 units: the \\?\ limit on
// Windows; PATH_MAX bytes, which no longer text fits in, elsewhere.
#ifdef _WIN32
constexpr std::size_t kMaxNativePath = 32767;
#else
constexpr std::size_t kMaxNativePath = 4096;
#endif

}  // namespace

std::u16string NativePackagePath(std::u16string_view Path) {
  std::u16string out(Path);
#ifndef _WIN32
  for (char16_t& c : out) {
    if (c == u'\\') c = u'/';
  }
#endif
  return out;
}

bool IsContainedPath(std::u16string_view Path) {
  if (!Path.empty() && IsPathSeparator(Path.front())) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= Path.size(); ++i) {
    if (i < Path.size()) {
      if (Path[i] == u':' || Path[i] == u'\0') return false;
      if (!IsPathSeparator(Path[i])) continue;
    }
    if (IsDotsAndSpaces(Path.substr(start, i - start))) return false;
    start = i + 1;
  }
  return true;
}

std::optional<std::u16string_view> SystemFolderRest(std::u16string_view FolderText) {
  if (!IsSystemFolderEntry(FolderText)) return std::nullopt;
  const std::u16string_view token =
      FolderText.find(u"System") != std::u16string_view::npos ? u"$System$" : u"$Third$";
  if (FolderText.size() < token.size() ||
      !EqualsIgnoringCase(FolderText.substr(0, token.size()), token) ||
      CountIgnoringCase(FolderText, token) != 1) {
    return std::nullopt;
  }
  std::u16string_view rest = FolderText.substr(token.size());
  while (!rest.empty() && IsPathSeparator(rest.front())) rest.remove_prefix(1);
  if (!IsContainedPath(rest)) return std::nullopt;
  return rest;
}

void EnsureFolder(std::u16string_view Path) {
  // Walked upward first and created downward, over prefixes of one text and
  // without recursion, so that a folder text of any depth costs time in
  // proportion to its length and cannot exhaust the stack. Prefixes longer
  // than any path the system takes are neither looked up nor created: both
  // would fail anyway.
  const std::u16string path(Path);
  std::vector<std::size_t> missing;  // lengths of the prefixes to create, deepest first
  std::size_t n = path.size();
  for (;;) {
    if (n > 0 && IsParentDelimiter(path[n - 1]) && path[n - 1] != u':') --n;
    if (n < 3 || (n <= kMaxNativePath && FolderExists(path.substr(0, n)))) break;
    std::size_t cut = n;
    while (cut > 0 && !IsParentDelimiter(path[cut - 1])) --cut;
    if (cut == n) break;  // the path is its own parent
    if (cut == 0) {
      throw EFCreateError(FormatText1(u"Unable to create directory \"%s\"", path.substr(0, n)));
    }
    missing.push_back(n);
    n = cut;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (*it <= kMaxNativePath) CreateFolder(path.substr(0, *it));
  }
}

}  // namespace stp
