// The checker names the first problem of a package, or nothing for a sound
// one.
#include <gtest/gtest.h>

#include "package/package_check.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

// Runs the checker over the package bytes with the given key text and returns its problem as
// UTF-8. An empty result means a sound package.
std::string Check(const std::string& package, const std::u16string& key = u"") {
  TMemoryPackageSource source(package);
  return ToUtf8(CheckSetupPackage(source, key));
}

TEST(Check, SoundPackagesHaveNoProblem) {
  // Covers a plain file, a system-folder row, an empty file given with its last flag true, and a
  // fifth cell of -1.
  EXPECT_EQ(Check(BuildPackage({{u"", u"a", "abc"},
                                {u"$System$\\", u"s.dll", "s"},
                                {u"x\\", u"e", "", {}, true},
                                {u"", u"f", "f", u"-1"}})),
            "");
  // Any of the four tails.
  const std::string z = Zlib("abc");
  // The table text ",a,<size>,3" describes one file of three bytes whose stream is the whole of z.
  const std::u16string table = u",a," + IntToText(z.size()) + u",3";
  EXPECT_EQ(Check(RawPackage(z, table, std::string(29, '\0'))), "");
}

TEST(Check, NamesTheFirstProblem) {
  const std::string za = Zlib("alpha"), zb = Zlib("beta");
  const std::u16string ca = IntToText(za.size()), cb = IntToText(zb.size());
  // Damaging only b, inside its deflate data or in the last byte of its Adler-32, leaves a's
  // stream intact, so the problem must land on row 2.
  std::string flipped = za + zb;
  flipped[za.size() + 3] ^= 0x55;  // inside b's deflate data
  std::string badCheck = za + zb;
  badCheck[za.size() + zb.size() - 1] ^= 0x01;  // b's Adler-32
  struct Case {
    const char* label;
    std::string package;
    std::string problem;
  };
  // The cases run from the trailer inward: the tail and length field, then deciphering, then the
  // rows, then the streams against their rows. For example, "abcd" with length 11 makes an 11-byte
  // package, so the length is not smaller than the package.
  const Case cases[] = {
      {"too short", std::string("\x0A\x14\x02", 3), "too short for its trailer"},
      {"length not smaller than the package", "abcd" + Int32Le(11) + "\x0A\x14\x02",
       "the length field (11) is not smaller than the package: nothing would be unpacked"},
      {"no table text", "abcd" + Int32Le(0) + "\x0A\x14\x02", "there is no table text"},
      {"table text before the start", "ab" + Int32Le(5) + "\x0A\x14\x02",
       "the length field (5) puts the table text before the start of the package"},
      {"undecipherable", "0123456789abc" + Int32Le(13) + "\x0A\x14\x02",
       "the table text cannot be deciphered"},
      {"short row", RawPackage(za, u",a," + ca + u",5|,b,1"), "row 2 (b): fewer than four cells"},
      {"size not an integer", RawPackage(za, u",a," + ca + u",five"),
       "row 1 (a): the unpacked size is not an integer"},
      {"negative size", RawPackage(za, u",a,-1,5"), "row 1 (a): a negative size"},
      {"no stream for a file", RawPackage("", u",a,0,5"),
       "row 1 (a): no stream for a file that is not empty"},
      {"fifth cell", RawPackage(za, u",a," + ca + u",5,maybe"),
       "row 1 (a): the fifth cell is not a boolean"},
      {"climbing folder", RawPackage(za, u"..\\,a," + ca + u",5"),
       "row 1 (..\\a): unsafe folder \"..\\\""},
      {"lower-case system token", RawPackage(za, u"$system$\\,a," + ca + u",5"),
       "row 1 ($system$\\a): unsafe folder \"$system$\\\""},
      {"climbing name", RawPackage(za, u",..\\a," + ca + u",5"),
       "row 1 (..\\a): unsafe file name \"..\\a\""},
      {"total of zero", RawPackage(Zlib(""), u",a,8,0"), "the files hold no bytes at all"},
      {"streams run into the table", RawPackage(za, u",a,99,5"),
       "the streams (99 bytes) run into the table text at " + ToUtf8(ca)},
      {"damaged data", RawPackage(flipped, u",a," + ca + u",5|,b," + cb + u",4"),
       "row 2 (b): damaged stream ("},
      {"bad check value", RawPackage(badCheck, u",a," + ca + u",5|,b," + cb + u",4"),
       "row 2 (b): damaged stream (incorrect data check)"},
      {"short of its size", RawPackage(za, u",a," + ca + u",6"),
       "row 1 (a): the stream inflates to 5 bytes, not 6"},
      {"cut short", RawPackage(za.substr(0, 5), u",a,5,5"), "row 1 (a): the stream is cut short"},
      {"longer than its stream", RawPackage(za + "!", u",a," + IntToText(za.size() + 1) + u",5"),
       "row 1 (a): the stream ends after " + ToUtf8(ca) + " bytes, not " +
           std::to_string(za.size() + 1)},
      {"gap before the table", RawPackage(za + "gap", u",a," + ca + u",5"),
       "the streams end at " + ToUtf8(ca) + ", the table text begins at " +
           std::to_string(za.size() + 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string problem = Check(c.package);
    // Only the expected prefix is compared, so a message followed by zlib's own reason for the
    // damage still matches.
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
  }
}

TEST(Check, StreamThatInflatesBeyondItsSize) {
  // 600000 repeated bytes deflate to a short stream that inflates far beyond the row's claim of 4
  // bytes.
  const std::string z = Zlib(std::string(600000, 'x'));
  EXPECT_EQ(Check(RawPackage(z, u",a," + IntToText(z.size()) + u",4")),
            "row 1 (a): the stream inflates to more than 4 bytes");
}

TEST(Check, KeyText) {
  TPackOptions options = FixedPackOptions();
  options.KeyText = u"k";
  // The package is enciphered under the key text "k"; checking it with the empty key text must
  // report some problem.
  const std::string package = BuildPackage({{u"", u"a", "abc"}}, options);
  EXPECT_EQ(Check(package, u"k"), "");
  EXPECT_NE(Check(package, u""), "");
}

}  // namespace
}  // namespace stp::test
