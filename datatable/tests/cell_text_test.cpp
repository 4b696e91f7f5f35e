// Reading cells as integer and boolean, and the escaping of converted
// columns, as tables of (text, expected) rows.
#include "datatable/cell_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/row.h"

namespace stp {
namespace {

// Makes SCOPED_TRACE labels readable for non-ASCII test texts.
std::string U8(std::u16string_view s) { return ToUtf8(s); }

// Per the table, leading U+0020 and a sign are accepted, and "$", "0x" and "x" mark hex. Hex wraps
// to 32 bits ($FFFFFFFF is -1), while decimal outside the int32 range fails.
TEST(CellValue, ConversionTable) {
  struct Case {
    std::u16string text;
    std::optional<std::int32_t> value;  // nullopt: EConvertError
  };
  const Case cases[] = {
      {u"0", 0},
      {u"12", 12},
      {u" 12", 12},
      {u"   -7", -7},
      {u"+5", 5},
      {u"000123", 123},
      {u"0x1F", 31},
      {u"0X1f", 31},
      {u"$1f", 31},
      {u"x10", 16},
      {u"X10", 16},
      {u"-$10", -16},
      {u"+$10", 16},
      {u"$FFFFFFFF", -1},
      {u"$7FFFFFFF", 2147483647},
      {u"$80000000", -2147483647 - 1},
      {u"$000000001", 1},  // leading zeros are not significant
      {u"-2147483648", -2147483647 - 1},
      {u"2147483647", 2147483647},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"$100000000", std::nullopt},  // nine significant digits
      {u"12 ", std::nullopt},
      {u"abc", std::nullopt},
      {u"1a", std::nullopt},
      {u"$", std::nullopt},
      {u"0x", std::nullopt},
      {u"$G", std::nullopt},
      {u"-", std::nullopt},
      {u" ", std::nullopt},
      {u"- 5", std::nullopt},
      {u"\t5", std::nullopt},  // only U+0020 is skipped
      {u"1.5", std::nullopt},
      {u"\xFF11", std::nullopt},  // fullwidth digit one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    // A cell without a row stores the text exactly as written, so Value parses the case text
    // itself.
    TCell cell(nullptr);
    cell.SetText(c.text);
    if (c.value) {
      EXPECT_EQ(cell.Value(), *c.value);
    } else {
      try {
        cell.Value();
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"''" + c.text + u"'' is not a valid integer value");
      }
    }
    // Only an empty cell is rewritten by a read, and no case here is empty.
    EXPECT_EQ(cell.Text(), c.text);  // a read never changes non-empty text
  }
}

// Per the table, numbers (including fractions and exponents) read as nonzero, and "true"/"false"
// are accepted in any case; surrounding spaces or other words fail.
TEST(CellAsBool, ConversionTable) {
  struct Case {
    std::u16string text;
    std::optional<bool> value;  // nullopt: EConvertError
  };
  const Case cases[] = {
      {u"-1", true},         {u"0", false},
      {u"2", true},          {u"tRuE", true},
      {u"True", true},       {u"FALSE", false},
      {u"false", false},     {u"0.0", false},
      {u"0.5", true},        {u"-0", false},
      {u"+3", true},         {u"1e5", true},
      {u"0E10", false},      {u"2.5e-3", true},
      {u"00", false},        {u"yes", std::nullopt},
      {u"1.", std::nullopt}, {u".5", std::nullopt},
      {u"1e", std::nullopt}, {u" 1", std::nullopt},
      {u"T", std::nullopt},  {u"truee", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    TCell cell(nullptr);
    cell.SetText(c.text);
    if (c.value) {
      EXPECT_EQ(cell.AsBool(), *c.value);
    } else {
      try {
        cell.AsBool();
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'" + c.text + u"' is not a valid boolean value");
      }
    }
  }
}

// SetValue writes plain decimal without sign padding, and the extremes round-trip; true is written
// as "-1" and false as "0".
TEST(CellValue, WritesCanonicalTexts) {
  const std::pair<std::int32_t, std::u16string> values[] = {{0, u"0"},
                                                            {7, u"7"},
                                                            {-16, u"-16"},
                                                            {2147483647, u"2147483647"},
                                                            {-2147483647 - 1, u"-2147483648"}};
  for (const auto& [n, text] : values) {
    TCell cell(nullptr);
    cell.SetValue(n);
    EXPECT_EQ(cell.StoredText(), text);
    EXPECT_EQ(cell.Value(), n);
  }
  TCell cell(nullptr);
  cell.SetAsBool(true);
  EXPECT_EQ(cell.StoredText(), u"-1");
  cell.SetAsBool(false);
  EXPECT_EQ(cell.StoredText(), u"0");
}

// EscapeCellText maps "," and "|" to U+001A and U+001B and turns other control units into spaces,
// keeping CR, LF and tab only when keepLines is set. Text after a U+0000 is dropped.
TEST(CellText, EscapeTable) {
  struct Case {
    std::u16string in;
    bool keepLines;
    std::u16string stored;
  };
  const Case cases[] = {
      {u"a,b|c", false,
       u"a\x1A"
       u"b\x1B"
       u"c"},
      {u"x\ty", false, u"x y"},
      {u"x\ty", true, u"x\ty"},
      {u"l1\r\nl2", false, u"l1  l2"},
      {u"l1\r\nl2", true, u"l1\r\nl2"},
      {u"\x01\x08\x0B\x0C\x0E\x1F", true, u"      "},
      {u"\x1A\x1B", false, u"  "},  // the escape units themselves become spaces
      {std::u16string(u"ab\0,cd", 6), false, u"ab"},
      {std::u16string(u"\0x", 2), false, u""},
      {u"\x7F\x20\xFFFF\x4E2D,", false, u"\x7F\x20\xFFFF\x4E2D\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.in));
    const std::u16string stored = EscapeCellText(c.in, c.keepLines);
    EXPECT_EQ(stored, c.stored);
  }
  // Unescaping only maps U+001A and U+001B back; literal "," and "|" pass through unchanged.
  EXPECT_EQ(UnescapeCellText(u"a\x1A"
                             u"b\x1B"
                             u"c,|"),
            u"a,b|c,|");
}

}  // namespace
}  // namespace stp
