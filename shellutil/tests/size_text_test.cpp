// SizeToText against its table of examples and every unit boundary. Runs
// natively and under Wine, whose zh_CN locale also uses "." as separator.
#include "shellutil/size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/text.h"

namespace stp {
namespace {

struct SizeCase {
  std::int64_t size;
  const char16_t* text;
};

TEST(SizeToText, GivesUnitAndRounding) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const SizeCase cases[] = {
      // The documented examples.
      {0, u"0 Bytes"},
      {-1, u"-1 Bytes"},
      {1023, u"1023 Bytes"},
      {1536, u"2 KB"},
      {2560, u"2 KB"},
      {1048575, u"1024 KB"},
      {1572864, u"1.5 MB"},
      {6876125, u"6.6 MB"},
      {104857600, u"100 MB"},
      {105906176, u"101 MB"},
      {5000000000, u"4.7 GB"},
      // Negative counts, the free-space failure included, stay in bytes.
      {kMin, u"-9223372036854775808 Bytes"},
      {-1048576, u"-1048576 Bytes"},
      // Unit boundaries: the smaller unit can reach 1024 just below them.
      {1024, u"1 KB"},
      {1048576, u"1 MB"},
      {1073741823, u"1024 MB"},
      {1073741824, u"1 GB"},
      // Kilobytes are whole; halves go to the even neighbour.
      {1535, u"1 KB"},
      {3584, u"4 KB"},
      {1048064, u"1024 KB"},
      {1047552, u"1023 KB"},
      // One decimal up to 100, halves of the tenth to even.
      {1310720, u"1.2 MB"},     // 1.25
      {1835008, u"1.8 MB"},     // 1.75
      {2097152, u"2 MB"},       // no ".0"
      {104815657, u"100 MB"},   // 99.96 rounds up to a whole 100
      {104726528, u"99.9 MB"},  // 99.875
      // Above 100 whole numbers, halves to even.
      {105381888, u"100 MB"},  // 100.5
      {106430464, u"102 MB"},  // 101.5
      {1072693248, u"1023 MB"},
      // Gigabytes follow the same rule.
      {1610612736, u"1.5 GB"},
      {107374182400, u"100 GB"},
      {107911053312, u"100 GB"},  // 100.5
      {108984795136, u"102 GB"},  // 101.5
      {kMax, u"8589934592 GB"},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(ToUtf8(SizeToText(c.size)), ToUtf8(c.text)) << "size " << c.size;
  }
}

}  // namespace
}  // namespace stp
