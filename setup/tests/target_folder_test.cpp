// The target folder taken from the folder box: a backslash appended when
// missing, then blanks trimmed from both ends.
#include "setup/target_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace stp {
namespace {

TEST(TargetFolder, AppendsTheBackslashBeforeTrimming) {
  struct TCase {
    std::u16string text;
    std::u16string target;
  };
  const TCase cases[] = {
      {u"C:\\Tavorin", u"C:\\Tavorin\\"},
      {u"C:\\Tavorin\\", u"C:\\Tavorin\\"},
      // Trailing blanks stay, in front of the appended backslash.
      {u"C:\\Tavorin  ", u"C:\\Tavorin  \\"},
      {u"C:\\Tavorin\t", u"C:\\Tavorin\t\\"},
      // Leading blanks and control characters go; so do blanks after a
      // final backslash.
      {u"  C:\\Tavorin", u"C:\\Tavorin\\"},
      {u"\x01\x1f C:\\Tavorin", u"C:\\Tavorin\\"},
      {u"C:\\Tavorin\\  ", u"C:\\Tavorin\\  \\"},
      {u" C:\\Tavorin\\ ", u"C:\\Tavorin\\ \\"},
      {u"C:\\Program Files\\青禾 绘板", u"C:\\Program Files\\青禾 绘板\\"},
      // Only code units up to U+0020 are blanks: a full-width space stays.
      {u"\u3000C:\\Tavorin\u3000", u"\u3000C:\\Tavorin\u3000\\"},
      {u"C:\\", u"C:\\"},
      {u"", u"\\"},
      {u"   ", u"\\"},
      {u"\\", u"\\"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ToUtf8(TargetFolderFromText(c.text)), ToUtf8(c.target))
        << "folder box \"" << ToUtf8(c.text) << "\"";
  }
}

}  // namespace
}  // namespace stp
