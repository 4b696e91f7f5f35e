// Cells and rows: splitting, escaping in converted columns, update brackets
// and the reports a row passes on.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/data_table.h"
#include "datatable/row.h"
#include "datatable/table_text.h"
#include "report_log.h"

namespace stp {
namespace {

using testing::ReportLog;
using Texts = std::vector<std::u16string>;

// Reads the raw stored form, so escaped converted columns show as stored.
Texts StoredTexts(const TRow& row) {
  Texts out;
  for (int c = 0; c < row.ItemCount(); ++c) out.push_back(row.Items(c)->StoredText());
  return out;
}

TEST(RowInit, SplitTable) {
  struct Case {
    std::u16string text;
    char16_t sep;
    Texts cells;
  };
  const Case cases[] = {
      {u"", u',', {u""}},
      {u"a", u',', {u"a"}},
      {u"a,b,", u',', {u"a", u"b", u""}},
      {u",", u',', {u"", u""}},
      {u",a", u',', {u"", u"a"}},
      {u"a,,b", u',', {u"a", u"", u"b"}},
      {u"a|b,c", u'|', {u"a", u"b,c"}},
      {std::u16string(u"a\0b", 3), u',', {u"a"}},
      {std::u16string(u"a,b\0,c", 6), u',', {u"a", u"b"}},
      {std::u16string(u"a,\0", 3), u',', {u"a", u""}},
      {std::u16string(u"\0a", 2), u',', {}},
      {u"\x1A,\r\n", u',', {u"\x1A", u"\r\n"}},                      // no unescaping, no escaping
      {u"\xD83D\xDE00,\xD83D", u',', {u"\xD83D\xDE00", u"\xD83D"}},  // code units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    TRow row;
    // Filling the row first proves that Init replaces old cells rather than appending to them.
    row.Init(u"old,cells", u',');
    row.Init(c.text, c.sep);
    EXPECT_EQ(StoredTexts(row), c.cells);
  }
}

// Init's internal Clear and appends must fold into one cmRowInit; an empty text still reports,
// because Clear removed cells.
TEST(RowInit, ReportsOnceWithRowInit) {
  TRow row;
  ReportLog log;
  log.Watch(row, "row");
  row.Init(u"a,b", u',');
  row.Init(u"", u',');
  EXPECT_EQ(log.lines, (std::vector<std::string>{"row: cmRowInit -", "row: cmRowInit -"}));
  EXPECT_TRUE(row.DataChanged());
}

// The view points into cell 0, which Init's Clear frees; Init's own copy keeps "x;y" readable.
TEST(RowInit, ViewOfOwnCellSurvivesClear) {
  TRow row;
  row.Init(u"x;y,z", u',');
  row.Init(row.Items(0)->StoredText(), u';');
  EXPECT_EQ(StoredTexts(row), (Texts{u"x", u"y"}));
}

TEST(Row, ItemsOutOfBounds) {
  TRow row;
  row.Init(u"a,b,c", u',');
  for (int bad : {-1, 3, 100}) {
    try {
      row.Items(bad);
      ADD_FAILURE() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + IntToText(bad) + u")");
    }
  }
  EXPECT_EQ(row.Items(2)->GetIndex(), 2);
  // Built with the row as its owner but not appended, so the search finds nothing.
  TCell loose(&row);  // created for the row, never added to its list
  EXPECT_EQ(loose.GetIndex(), -1);
}

TEST(Row, FreshRowDefaults) {
  TRow row;
  EXPECT_EQ(row.Id(), -1);
  EXPECT_EQ(row.Tag(), 0);
  EXPECT_EQ(row.ItemCount(), 0);
  EXPECT_EQ(row.GetIndex(), -1);
  EXPECT_FALSE(row.IsProp());
  EXPECT_FALSE(row.IsIndex());
  EXPECT_FALSE(row.DataChanged());
  EXPECT_EQ(row.Parent(), nullptr);
}

// The first Clear on an empty row must leave both the log and the changed flag untouched.
TEST(Row, ClearReportsOnlyWhenThereAreCells) {
  TRow row;
  ReportLog log;
  log.Watch(row, "row");
  row.Clear();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(row.DataChanged());
  row.Init(u"a", u',');
  log.lines.clear();
  row.Clear();
  EXPECT_EQ(log.lines, std::vector<std::string>{"row: cmRowClear -"});
  EXPECT_EQ(row.ItemCount(), 0);
}

TEST(Row, AddItemStoresValueAndReportsTheNewCell) {
  TRow row;
  ReportLog log;
  log.Watch(row, "row");
  row.AddItem(-5);
  row.AddItem(0);
  EXPECT_EQ(StoredTexts(row), (Texts{u"-5", u"0"}));
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"row: cmCellAdd cell 0", "row: cmCellAdd cell 1"}));
}

// Reports from AddItem and Init inside the brackets are all dropped, and the changed flag stays
// false until the outermost EndUpdate reports with its own arguments.
TEST(Row, NestedBracketsReportOnceWithTheOutermostArguments) {
  TRow row;
  ReportLog log;
  log.Watch(row, "row");
  row.BeginUpdate();
  row.BeginUpdate();
  row.AddItem(1);
  row.AddItem(2);
  row.Init(u"a,b,c", u',');
  EXPECT_FALSE(row.DataChanged());
  row.EndUpdate(cmRowMove, nullptr);
  EXPECT_TRUE(log.lines.empty());
  row.AddItem(3);  // still inside the outer bracket
  EXPECT_TRUE(log.lines.empty());
  row.EndUpdate(cmCellAdd, row.Items(3));
  EXPECT_EQ(log.lines, std::vector<std::string>{"row: cmCellAdd cell 3"});
  EXPECT_TRUE(row.DataChanged());
}

// Column 1 is converted, so the source holds "b\x1Ac" escaped; the copy takes that stored form,
// and Tag and Id stay the target's own.
TEST(Row, CopyFromTakesStoredTextsOnly) {
  TDataTable table(u"", TColumnSet{1});
  TRow* source = AppendTextRow(table, {u"a", u"b,c", u"7"});
  source->SetTag(9);

  TRow target;
  target.SetTag(4);
  target.CopyFrom(*source);
  EXPECT_EQ(StoredTexts(target), (Texts{u"a",
                                        u"b\x1A"
                                        u"c",
                                        u"7"}));
  EXPECT_EQ(target.Items(1)->Text(),
            u"b\x1A"
            u"c");  // free row: no unescaping
  EXPECT_EQ(target.Tag(), 4);
  EXPECT_EQ(target.Id(), -1);

  TRow empty;
  target.CopyFrom(empty);
  EXPECT_EQ(StoredTexts(target), Texts{u""});

  ReportLog log;
  log.Watch(target, "row");
  target.Init(u"p,q", u',');
  log.lines.clear();
  // CopyFrom reads the texts before Init clears the cells, and its bracket folds Init's report
  // into one cmRowInit.
  target.CopyFrom(target);  // onto itself: keeps its texts
  EXPECT_EQ(StoredTexts(target), (Texts{u"p", u"q"}));
  EXPECT_EQ(log.lines, std::vector<std::string>{"row: cmRowInit -"});
}

// The row holds exactly one extra reference while alive and drops it when destroyed.
TEST(Row, ReleasesItsInterfaceReference) {
  auto shared = std::make_shared<int>(3);
  {
    TRow row;
    row.SetIData(shared);
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

// Reading an empty cell rewrites it to "0" without a report, so the log and the changed flag stay
// clear.
TEST(Cell, EmptyCellReadsZeroAndFalseAndThenHoldsZero) {
  TRow row;
  ReportLog log;
  log.Watch(row, "row");
  row.Init(u",", u',');
  row.SetDataChanged(false);
  log.lines.clear();
  EXPECT_EQ(row.Items(0)->Value(), 0);
  EXPECT_EQ(row.Items(0)->Text(), u"0");
  EXPECT_FALSE(row.Items(1)->AsBool());
  EXPECT_EQ(row.Items(1)->Text(), u"0");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(row.DataChanged());
}

// Seven writes produce three reports: each repeat matches the stored text, and "-1" equals what
// SetAsBool(true) stored.
TEST(Cell, WritesReportOnlyRealChanges) {
  TRow row;
  row.Init(u"", u',');
  ReportLog log;
  log.Watch(row, "row");
  TCell* cell = row.Items(0);
  cell->SetText(u"x");
  cell->SetText(u"x");
  cell->SetValue(5);
  cell->SetValue(5);
  cell->SetAsBool(true);
  cell->SetAsBool(true);
  cell->SetText(u"-1");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"row: cmCellEdit cell 0", "row: cmCellEdit cell 0",
                                                 "row: cmCellEdit cell 0"}));
  // Without a row SetText stores the text directly and reports nowhere.
  TCell loose(nullptr);
  loose.SetText(u"free");  // no row: nothing to report to
  EXPECT_EQ(loose.Text(), u"free");
}

// A table converting column 1 with the default IOMode 2, and a row of three
// cells in it.
class ConvertedColumn : public ::testing::Test {
 protected:
  // The row is appended before its cells are set so that they belong to the table and escape.
  TDataTable table{u"", TColumnSet{1}};
  TRow* row = AppendTextRow(table, {u"", u"", u""});
};

// Each case sets IOMode first, since bit 0 decides whether tab, CR and LF are kept or become
// spaces; a U+0000 cuts the text, and escape units written directly become spaces.
TEST_F(ConvertedColumn, EscapesOnWriteAndUnescapesOnRead) {
  struct Case {
    std::u16string written;
    int ioMode;
    std::u16string stored;
    std::u16string read;
  };
  const Case cases[] = {
      {u"a,b|c", 2,
       u"a\x1A"
       u"b\x1B"
       u"c",
       u"a,b|c"},
      {u"x\ty", 2, u"x y", u"x y"},
      {u"x\ty", 1, u"x\ty", u"x\ty"},
      {u"r1\r\nr2", 3, u"r1\r\nr2", u"r1\r\nr2"},
      {u"\x1A", 2, u" ", u" "},
      {std::u16string(u"cut\0,here", 9), 2, u"cut", u"cut"},
      {u"青禾,绘板", 2, u"青禾\x1A绘板", u"青禾,绘板"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.written));
    table.SetIOMode(c.ioMode);
    row->Items(1)->SetText(c.written);
    EXPECT_EQ(row->Items(1)->StoredText(), c.stored);
    EXPECT_EQ(row->Items(1)->Text(), c.read);
  }
}

TEST_F(ConvertedColumn, OtherColumnsAndFreeRowsStoreAsWritten) {
  row->Items(0)->SetText(u"a,b");
  EXPECT_EQ(row->Items(0)->StoredText(), u"a,b");
  row->Items(2)->SetText(u"u\x1A");
  EXPECT_EQ(row->Items(2)->Text(), u"u\x1A");

  TRow free;
  free.Init(u",", u',');
  free.Items(1)->SetText(u"a,b");
  EXPECT_EQ(free.Items(1)->StoredText(), u"a,b");
}

// Rewriting "a,b" escapes to the same stored text and reports nothing; "a|b" differs and is
// reported by the row, then by the table with -1 indices.
TEST_F(ConvertedColumn, EscapedTextEqualToStoredReportsNothing) {
  row->Items(1)->SetText(u"a,b");
  ReportLog log;
  log.Watch(*row, "row");
  log.Watch(table, "table");
  row->Items(1)->SetText(u"a,b");
  EXPECT_TRUE(log.lines.empty());
  row->Items(1)->SetText(u"a|b");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"row: cmCellEdit cell 1",
                                                 "table: cmCellEdit row 0 cell 1 -1 -1"}));
}

// Value parses "1\x1A2", the stored form, so it fails even though Text reads "1,2".
TEST_F(ConvertedColumn, ValueAndAsBoolReadTheStoredForm) {
  row->Items(1)->SetText(u"1,2");
  EXPECT_THROW(row->Items(1)->Value(), EConvertError);
  row->Items(1)->SetValue(-3);
  EXPECT_EQ(row->Items(1)->Value(), -3);
}

// Contains is true only for columns 0 to 103; a set made only of out-of-range columns is empty,
// and cell 104 stores commas unescaped.
TEST(ColumnSet, OnlyColumnsUpTo103AreConverted) {
  TColumnSet set{-1, 0, 103, 104, 500};
  EXPECT_TRUE(set.Contains(0));
  EXPECT_TRUE(set.Contains(103));
  EXPECT_FALSE(set.Contains(104));
  EXPECT_FALSE(set.Contains(-1));
  EXPECT_TRUE(TColumnSet{104}.Empty());

  TDataTable table(u"", TColumnSet{103});
  TRow* row = AppendTextRow(table, Texts(105, u""));
  row->Items(103)->SetText(u"a,b");
  row->Items(104)->SetText(u"a,b");
  EXPECT_EQ(row->Items(103)->StoredText(),
            u"a\x1A"
            u"b");
  EXPECT_EQ(row->Items(104)->StoredText(), u"a,b");
}

}  // namespace
}  // namespace stp
