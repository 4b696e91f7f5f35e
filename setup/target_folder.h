// The target folder the installation run takes from the folder box.
#pragma once

#include <string>
#include <string_view>

namespace stp {

// Appends a backslash when Text does not end with one, then trims spaces
// and control characters (everything up to U+0020) from both ends. The
// backslash comes first, so blanks at the end of Text stay in front of it:
// "C:\Tavorin  " gives "C:\Tavorin  \". The result always ends with a
// backslash, since trimming never removes one.
std::u16string TargetFolderFromText(std::u16string_view Text);

}  // namespace stp
