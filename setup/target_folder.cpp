/*
 * Works on one copy of Text: the backslash is appended first, then blanks are cut from both ends
 * by index, so a trailing blank survives in front of that backslash.
 */
#include "setup/target_folder.h"

namespace stp {

namespace {

// Compares single code units, so a full-width space (U+3000) is not blank.
bool IsBlank(char16_t c) { return c <= u' '; }

}  // namespace

std::u16string TargetFolderFromText(std::u16string_view Text) {
  std::u16string folder(Text);
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  std::size_t first = 0;
  while (first < folder.size() && IsBlank(folder[first])) ++first;
  std::size_t last = folder.size();
  while (last > first && IsBlank(folder[last - 1])) --last;
  return folder.substr(first, last - first);
}

}  // namespace stp
