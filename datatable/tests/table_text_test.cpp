// The table text form: the whole reading list, cell by cell, and the writer
// whose output Init must read back unchanged.
#include "datatable/table_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/data_table.h"

namespace stp {
namespace {

using Cells = std::vector<std::u16string>;
using Rows = std::vector<Cells>;

// Uses StoredText, the form kept before a converted column turns U+001A back into a comma.
Cells StoredCells(const TRow& row) {
  Cells out;
  for (int c = 0; c < row.ItemCount(); ++c) out.push_back(row.Items(c)->StoredText());
  return out;
}

Rows StoredRows(const TDataTable& table) {
  Rows out;
  for (int r = 0; r < table.ItemCount(); ++r) out.push_back(StoredCells(*table.Items(r)));
  return out;
}

// Uses Text, the converted view, so the result can be compared with the cells that were written
// through AppendTextRow.
Rows ReadRows(const TDataTable& table) {
  Rows out;
  for (int r = 0; r < table.ItemCount(); ++r) {
    Cells cells;
    for (int c = 0; c < table.Items(r)->ItemCount(); ++c) {
      cells.push_back(table.Items(r)->Items(c)->Text());
    }
    out.push_back(cells);
  }
  return out;
}

// "|" splits rows and "," splits cells, so empty text or a trailing "|" gives an empty row. A "#"
// opens a header only at the start and only when a second "#" follows. The header ends at that
// second "#", so "#a#b#c" leaves "b#c" as a cell and "#n|m#" keeps the bar as text. Rows get Ids 1
// to n.
TEST(TableTextRead, ReadingList) {
  const Cells kAsBefore(10, u"");  // a new table's property row
  struct Case {
    std::u16string text;
    Cells prop;
    Rows rows;
  };
  const Case cases[] = {
      {u"", kAsBefore, {{u""}}},
      {u"a", kAsBefore, {{u"a"}}},
      {u"a,b|c", kAsBefore, {{u"a", u"b"}, {u"c"}}},
      {u"a,b|", kAsBefore, {{u"a", u"b"}, {u""}}},
      {u"a,,b", kAsBefore, {{u"a", u"", u"b"}}},
      {u"|", kAsBefore, {{u""}, {u""}}},
      {u"#", kAsBefore, {{u"#"}}},
      {u"#x", kAsBefore, {{u"#x"}}},
      {u"x#y#z", kAsBefore, {{u"x#y#z"}}},
      {u"#n,1#", {u"n", u"1"}, {}},
      {u"##a", {u""}, {{u"a"}}},
      {u"#n#a|b", {u"n"}, {{u"a"}, {u"b"}}},
      {u"#n|m#a", {u"n|m"}, {{u"a"}}},
      {u"#a#b#c", {u"a"}, {{u"b#c"}}},
      // Beyond the list: U+0000 ends the row part, line breaks are cell text.
      {std::u16string(u"a,b\0|c", 6), kAsBefore, {{u"a", u"b"}}},
      {std::u16string(u"\0a", 2), kAsBefore, {}},
      {std::u16string(u"#p\0,q#a", 7), {u"p"}, {{u"a"}}},
      {u"x\r\ny,\tz|w", kAsBefore, {{u"x\r\ny", u"\tz"}, {u"w"}}},
      {u"1,2,3,4,5|1,2,3,4|1,2,3,4,5,6",
       kAsBefore,
       {{u"1", u"2", u"3", u"4", u"5"},
        {u"1", u"2", u"3", u"4"},
        {u"1", u"2", u"3", u"4", u"5", u"6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    TDataTable table(u"", TColumnSet{1});
    table.Init(c.text);
    EXPECT_EQ(StoredCells(*table.PropertyRow()), c.prop);
    EXPECT_EQ(StoredRows(table), c.rows);
    for (int r = 0; r < table.ItemCount(); ++r) EXPECT_EQ(table.Items(r)->Id(), r + 1);
  }
}

// Column 1 converts, so its U+001A reads back as a comma through Text while StoredText keeps it.
// The same text in a table without converted columns comes back unchanged.
TEST(TableTextRead, ConvertedColumnUnescapesOnlyThroughText) {
  const std::u16string text = u"p,q\x1Ar|s";
  TDataTable converting(u"", TColumnSet{1});
  converting.Init(text);
  EXPECT_EQ(converting.Items(0)->Items(1)->Text(), u"q,r");
  EXPECT_EQ(converting.Items(0)->Items(1)->StoredText(), u"q\x1Ar");
  EXPECT_EQ(converting.Items(1)->Items(0)->Text(), u"s");

  TDataTable plain(u"", TColumnSet{});
  plain.Init(text);
  EXPECT_EQ(plain.Items(0)->Items(1)->Text(), u"q\x1Ar");
}

// WriteTableText joins cells with "," and rows with "|". In a converted column a comma becomes
// U+001A and a bar becomes U+001B. The header writes all ten property cells, eight of them empty
// here. A first cell starting with "#" forces the header so that the cell is not read as one. A
// table with no rows writes only its header, and a single empty row writes "".
TEST(TableTextWrite, ExactTexts) {
  TDataTable table(u"", TColumnSet{1});
  AppendTextRow(table, {u"$", u"a,b|c.txt", u"12", u"40"});
  AppendTextRow(table, {u"sub", u"d.dll", u"0", u"0", u"-1"});
  EXPECT_EQ(WriteTableText(table, false),
            u"$,a\x1A"
            u"b\x1B"
            u"c.txt,12,40|sub,d.dll,0,0,-1");
  table.SetName(u"files");
  table.SetValue(2);
  EXPECT_EQ(WriteTableText(table, true).substr(0, 22),
            u"#files,2,,,,,,,,#$,a\x1A"
            u"b");

  TDataTable hashFirst(u"", TColumnSet{});
  AppendTextRow(hashFirst, {u"#x"});
  EXPECT_EQ(WriteTableText(hashFirst, false), u"#,,,,,,,,,##x");  // header forced

  TDataTable noRows(u"", TColumnSet{});
  noRows.Init(u"#n,5#");
  EXPECT_EQ(WriteTableText(noRows, false), u"#n,5#");

  TDataTable oneEmptyRow(u"", TColumnSet{});
  oneEmptyRow.Init(u"");
  EXPECT_EQ(WriteTableText(oneEmptyRow, false), u"");
}

// Each table is written, then read into a fresh table, and must match through both Text and
// StoredText. With the header, a name containing "|" and the value -12 also survive. Line breaks,
// tabs, commas and non-ASCII text in column 1 return unchanged.
TEST(TableTextWrite, RoundTrips) {
  struct Case {
    Rows rows;  // written through Text
    int ioMode;
    bool includeProp;
  };
  const Case cases[] = {
      {{{u"a", u"b"}}, 2, false},
      {{{u"$", u"x,y|z, ,||", u"1"}, {u"", u""}, {u"q"}}, 2, false},
      {{{u"#lead", u"#"}, {u"", u"a#b"}}, 2, false},
      {{{u"c", u"line1\r\nline2\tend"}}, 1, true},
      {{{u"", u"青禾绘板,Tavorin.exe"}, {u"", u""}}, 2, true},
      {{{u""}, {u""}}, 2, true},
  };
  for (const Case& c : cases) {
    TDataTable table(u"", TColumnSet{1});
    table.SetIOMode(c.ioMode);
    for (const Cells& cells : c.rows) AppendTextRow(table, cells);
    table.SetName(u"name|with bar");
    table.SetValue(-12);
    const std::u16string text = WriteTableText(table, c.includeProp);
    SCOPED_TRACE(ToUtf8(text));

    TDataTable back(u"", TColumnSet{1});
    back.Init(text);
    EXPECT_EQ(ReadRows(back), c.rows);
    EXPECT_EQ(StoredRows(back), StoredRows(table));
    if (c.includeProp) {
      EXPECT_EQ(back.Name(), u"name|with bar");
      EXPECT_EQ(back.Value(), -12);
    }
  }
}

TEST(TableTextWrite, RefusesWhatCannotBeCarried) {
  // Returns true only when WriteTableText throws EConvertError, so each case states whether the
  // text is refused.
  auto fails = [](const TDataTable& table, bool includeProp) {
    try {
      WriteTableText(table, includeProp);
    } catch (const EConvertError&) {
      return true;
    }
    return false;
  };
  TDataTable plain(u"", TColumnSet{});
  AppendTextRow(plain, {u"a,b"});  // "," in a column that does not convert
  EXPECT_TRUE(fails(plain, false));

  TDataTable bar(u"", TColumnSet{});
  AppendTextRow(bar, {u"a|b"});
  EXPECT_TRUE(fails(bar, false));

  TDataTable noCells(u"", TColumnSet{});
  AppendTextRow(noCells, {});
  EXPECT_TRUE(fails(noCells, false));

  // Written with its header, this single empty row would come out as "#...#", which Init reads as
  // a table with no rows.
  TDataTable emptyRow(u"", TColumnSet{});
  emptyRow.Init(u"");
  EXPECT_TRUE(fails(emptyRow, true));  // "#...#" alone reads as no rows

  TDataTable hashProp(u"", TColumnSet{});
  hashProp.SetName(u"a#b");
  AppendTextRow(hashProp, {u"x"});
  // A "#" inside a property cell is refused only when the header is written. Without the header
  // the property row is left out.
  EXPECT_TRUE(fails(hashProp, true));
  EXPECT_FALSE(fails(hashProp, false));

  TDataTable nul(u"", TColumnSet{});
  AppendTextRow(nul, {u"ok"});
  nul.Items(0)->Init(std::u16string(u"a|b\0c", 5), u'|');  // raw U+0000 is cut by Init
  EXPECT_FALSE(fails(nul, false));
  // SetText keeps the U+0000, and the writer refuses it because Init would cut the text at that
  // point.
  nul.Items(0)->Items(0)->SetText(std::u16string(u"x\0", 2));  // not converted: kept
  EXPECT_TRUE(fails(nul, false));
}

}  // namespace
}  // namespace stp
