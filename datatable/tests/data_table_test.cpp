// The data table: defaults, Init, row Ids, current row and column, copies
// and the reports the table makes.
#include "datatable/data_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/errors.h"
#include "datatable/table_text.h"
#include "report_log.h"

namespace stp {
namespace {

using testing::ReportLog;
using Lines = std::vector<std::string>;

// Collects the Id of each row in list order, so a test can compare the whole numbering of a table
// in one expectation.
std::vector<std::int32_t> Ids(const TDataTable& table) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < table.ItemCount(); ++i) ids.push_back(table.Items(i)->Id());
  return ids;
}

// A new table has no rows, ten property cells, no current row or column and IOMode 2. Its property
// row has Id 0, points back at the table and stores "0" in cell 1, which Value reads as 0.
// Items(0) on the empty list throws EListError rather than returning null.
TEST(DataTable, NewTable) {
  TDataTable table(u"key", TColumnSet{1});
  EXPECT_EQ(table.ItemCount(), 0);
  EXPECT_EQ(table.PropCount(), 10);
  EXPECT_EQ(table.Name(), u"");
  EXPECT_EQ(table.Value(), 0);
  EXPECT_EQ(table.PropertyRow()->Items(1)->StoredText(), u"0");
  EXPECT_EQ(table.PropertyRow()->Id(), 0);
  EXPECT_TRUE(table.PropertyRow()->IsProp());
  EXPECT_EQ(table.PropertyRow()->Parent(), &table);
  EXPECT_FALSE(table.PropertyRow()->DataChanged());
  EXPECT_FALSE(table.DataChanged());
  EXPECT_EQ(table.RowIndex(), -1);
  EXPECT_EQ(table.ColIndex(), -1);
  EXPECT_EQ(table.IOMode(), 2);
  EXPECT_EQ(table.Key(), u"key");
  EXPECT_TRUE(table.ConvertSet().Contains(1));
  EXPECT_TRUE(table.ReserveLFSet().Empty());
  EXPECT_THROW(table.Items(0), EListError);
}

// Init on empty text gives one row holding one empty cell, not zero rows. A "#...#" header with
// nothing after it gives no rows, and the property row then holds exactly the header's cells, so
// PropCount falls from 10 to 2.
TEST(DataTable, InitEmptyAndHeaderOnly) {
  TDataTable table(u"", TColumnSet{1});
  table.Init(u"");
  ASSERT_EQ(table.ItemCount(), 1);
  ASSERT_EQ(table.Items(0)->ItemCount(), 1);
  EXPECT_EQ(table.Items(0)->Items(0)->Text(), u"");
  EXPECT_EQ(table.PropCount(), 10);

  table.Init(u"#n,5#");
  EXPECT_EQ(table.ItemCount(), 0);
  EXPECT_EQ(table.Name(), u"n");
  EXPECT_EQ(table.Value(), 5);
  EXPECT_EQ(table.PropCount(), 2);

  table.Init(u"#n#");  // a header without a comma: no cell 1 for Value
  EXPECT_EQ(table.Name(), u"n");
  EXPECT_THROW(table.Value(), EListError);
  // The explicit length 3 keeps the U+0000 inside the string. As the reading-list test shows,
  // U+0000 ends the part being read, so the header yields no property cells and Name throws.
  table.Init(std::u16string(u"#\0#", 3));  // no cells at all for Name
  EXPECT_EQ(table.PropCount(), 0);
  EXPECT_THROW(table.Name(), EListError);
}

// Row Ids count from 1 in row order. The header-less Init numbers its rows from 1 again and leaves
// the earlier property row in place. A later AddItem continues from the last Id, giving 3.
// IndexOfId gives -1 for 0, the property row's Id, and for an Id past the last row.
TEST(DataTable, IdsRestartOnEverySecondInitAndHeaderStays) {
  TDataTable table(u"", TColumnSet{});
  table.Init(u"#first,1#a|b|c");
  EXPECT_EQ(Ids(table), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(table.IndexOfId(2), 1);
  EXPECT_EQ(table.IndexOfId(0), -1);
  EXPECT_EQ(table.IndexOfId(4), -1);
  table.Init(u"x|y");
  EXPECT_EQ(Ids(table), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(table.Name(), u"first");
  EXPECT_EQ(table.Value(), 1);
  table.AddItem(std::make_unique<TRow>());
  EXPECT_EQ(Ids(table), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(table.Items(2)->GetIndex(), 2);
}

// With row 2 current, Init first resets RowIndex to -1 through OnRowIndexChanged. It then sends a
// single cmTableInit at the end instead of one report per row. Afterwards the table, its property
// row and every new row count as changed, and the first row is not marked as the index row.
TEST(DataTable, InitReportsOnceAfterRowIndexReset) {
  TDataTable table(u"", TColumnSet{});
  table.Init(u"a|b|c");
  table.SetRowIndex(2);
  ReportLog log;
  log.Watch(table, "table");
  table.Init(u"#h#p|q");
  EXPECT_EQ(log.lines, (Lines{"table: row index -1", "table: cmTableInit - - -1 -1"}));
  EXPECT_EQ(table.RowIndex(), -1);
  EXPECT_TRUE(table.DataChanged());
  EXPECT_TRUE(table.PropertyRow()->DataChanged());
  for (int i = 0; i < table.ItemCount(); ++i) EXPECT_TRUE(table.Items(i)->DataChanged());
  EXPECT_FALSE(table.Items(0)->IsIndex());
}

// SetPreventEvent stops the OnDataChanged listener from being called, but the changed flag is
// still set.
TEST(DataTable, PreventEventSilencesOnlyTheListener) {
  TDataTable table(u"", TColumnSet{});
  ReportLog log;
  log.Watch(table, "table");
  table.SetPreventEvent(true);
  table.Init(u"a");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(table.DataChanged());
}

// A property edit reaches the row's own listener as cmCellEdit and the table's listener as
// cmPropChange with row "prop". The second SetValue(3) repeats the stored value and adds no lines,
// so only a real change reports.
TEST(DataTable, PropertyRowChangesReportAsPropChange) {
  TDataTable table(u"", TColumnSet{});
  ReportLog log;
  log.Watch(table, "table");
  log.Watch(*table.PropertyRow(), "prop");
  table.SetName(u"n");
  table.SetValue(3);
  table.SetValue(3);
  EXPECT_EQ(log.lines, (Lines{"prop: cmCellEdit cell 0", "table: cmPropChange prop cell 0 -1 -1",
                              "prop: cmCellEdit cell 1", "table: cmPropChange prop cell 1 -1 -1"}));
}

// Column 0 is in the convert set, so the comma is stored as U+001A and Name turns it back into a
// comma.
TEST(DataTable, PropertyRowEscapesInConvertedColumns) {
  TDataTable table(u"", TColumnSet{0});
  table.SetName(u"a,b");
  EXPECT_EQ(table.PropertyRow()->Items(0)->StoredText(),
            u"a\x1A"
            u"b");
  EXPECT_EQ(table.Name(), u"a,b");
}

// AddItem by reference adds a copy and leaves the original unowned with Id -1. AddItem with a
// unique_ptr keeps that very object and returns its address. Each add reports cmRowAdd with the
// new row's index, and an empty unique_ptr throws std::invalid_argument.
TEST(DataTable, AddItemOwnsOrCopies) {
  TDataTable table(u"", TColumnSet{});
  ReportLog log;
  log.Watch(table, "table");

  TRow outside;
  outside.Init(u"a,b", u',');
  TRow* copy = table.AddItem(outside);
  EXPECT_EQ(outside.Parent(), nullptr);
  EXPECT_EQ(outside.Id(), -1);
  EXPECT_NE(copy, &outside);
  EXPECT_EQ(copy->Parent(), &table);
  EXPECT_EQ(copy->Items(1)->Text(), u"b");

  auto owned = std::make_unique<TRow>();
  TRow* raw = owned.get();
  EXPECT_EQ(table.AddItem(std::move(owned)), raw);
  EXPECT_EQ(raw->Parent(), &table);
  EXPECT_EQ(raw->Id(), 2);
  EXPECT_EQ(log.lines, (Lines{"table: cmRowAdd row 0 - -1 -1", "table: cmRowAdd row 1 - -1 -1"}));
  EXPECT_THROW(table.AddItem(std::unique_ptr<TRow>()), std::invalid_argument);
}

// A count of 2 copies the first two rows, while 0 or -1 copies all five. Name is copied only when
// the second argument is true. Copied rows are numbered from 1 again, and every call sends one
// cmTableInit. Copying the table onto itself with count 3 truncates it to the first three rows and
// keeps its name.
TEST(DataTable, CopyFrom) {
  TDataTable source(u"", TColumnSet{});
  source.Init(u"#src,9#r1|r2|r3|r4|r5");
  TDataTable target(u"", TColumnSet{});
  ReportLog log;
  log.Watch(target, "table");

  target.CopyFrom(source, false, 2);
  EXPECT_EQ(target.ItemCount(), 2);
  EXPECT_EQ(target.Items(1)->Items(0)->Text(), u"r2");
  EXPECT_EQ(target.Name(), u"");
  target.CopyFrom(source, true, 0);
  EXPECT_EQ(target.ItemCount(), 5);
  EXPECT_EQ(Ids(target), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(target.Name(), u"src");
  target.CopyFrom(source, false, -1);
  EXPECT_EQ(target.ItemCount(), 5);
  EXPECT_EQ(log.lines, (Lines{"table: cmTableInit - - -1 -1", "table: cmTableInit - - -1 -1",
                              "table: cmTableInit - - -1 -1"}));

  target.CopyFrom(target, true, 3);  // onto itself: keeps the first three
  ASSERT_EQ(target.ItemCount(), 3);
  EXPECT_EQ(target.Items(2)->Items(0)->Text(), u"r3");
  EXPECT_EQ(target.Name(), u"src");
}

// An out-of-range or negative index becomes -1 and is reported even when the index was already -1.
// Setting the same valid index again sends nothing. Only the index row is marked, and Clear resets
// the index to -1 and reports it. PreventEvent also keeps Clear's own cmTableClear out of the log.
TEST(DataTable, RowIndex) {
  TDataTable table(u"", TColumnSet{});
  ReportLog log;
  log.Watch(table, "table");
  table.Init(u"a|b|c");
  log.lines.clear();

  table.SetRowIndex(5);  // out of range with no current row
  EXPECT_EQ(table.RowIndex(), -1);
  table.SetRowIndex(1);
  EXPECT_TRUE(table.Items(1)->IsIndex());
  table.SetRowIndex(1);  // unchanged: no call
  table.SetRowIndex(2);
  EXPECT_FALSE(table.Items(1)->IsIndex());
  EXPECT_TRUE(table.Items(2)->IsIndex());
  table.SetRowIndex(-7);
  EXPECT_FALSE(table.Items(2)->IsIndex());
  EXPECT_EQ(table.RowIndex(), -1);
  table.SetPreventEvent(true);  // does not apply to this event
  table.SetRowIndex(0);
  table.Clear();
  EXPECT_EQ(log.lines, (Lines{"table: row index -1", "table: row index 1", "table: row index 2",
                              "table: row index -1", "table: row index 0", "table: row index -1"}));
}

// SetColIndex checks the range against the cell count of row 0 only. Row 0 has three cells, so 3
// and 4 give -1 even though row 1 has five. With no rows, every value gives -1.
TEST(DataTable, ColIndexConsultsRowZeroOnly) {
  TDataTable table(u"", TColumnSet{});
  table.SetColIndex(0);
  EXPECT_EQ(table.ColIndex(), -1);  // no rows
  table.Init(u"a,b,c|a,b,c,d,e");
  const std::pair<int, int> cases[] = {{2, 2}, {3, -1}, {0, 0}, {-1, -1}, {4, -1}, {1, 1}};
  for (const auto& [set, expected] : cases) {
    table.SetColIndex(set);
    EXPECT_EQ(table.ColIndex(), expected) << set;
  }
}

// SetDataChanged(false) clears the flag on the table, each row and the property row, while
// SetDataChanged(true) reports cmDirect. Between BeginUpdate and EndUpdate the report is held
// back, and EndUpdate then sends the mode and the two numbers passed to it.
TEST(DataTable, ClearAndDataChanged) {
  TDataTable table(u"", TColumnSet{});
  ReportLog log;
  log.Watch(table, "table");
  table.Clear();  // nothing to free: no report
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(table.DataChanged());

  table.Init(u"a|b");
  table.SetDataChanged(false);
  EXPECT_FALSE(table.DataChanged());
  EXPECT_FALSE(table.Items(0)->DataChanged());
  EXPECT_FALSE(table.Items(1)->DataChanged());
  EXPECT_FALSE(table.PropertyRow()->DataChanged());
  log.lines.clear();
  table.SetDataChanged(true);
  table.Clear();
  EXPECT_EQ(log.lines, (Lines{"table: cmDirect - - -1 -1", "table: cmTableClear - - -1 -1"}));

  table.BeginUpdate();
  table.SetDataChanged(true);  // dropped inside a bracket, but the flag is stored
  EXPECT_TRUE(table.DataChanged());
  table.EndUpdate(cmSort, nullptr, nullptr, 4, 5);
  EXPECT_EQ(log.lines.back(), "table: cmSort - - 4 5");
}

// A cell edit or cell add in a row reaches that row's listener first. It then reaches the table's
// listener, which also names the row and the cell.
TEST(DataTable, RowReportsReachTheTableAfterTheRowListener) {
  TDataTable table(u"", TColumnSet{});
  table.Init(u"a,b|c");
  ReportLog log;
  log.Watch(table, "table");
  log.Watch(*table.Items(1), "row");
  table.Items(1)->Items(0)->SetText(u"z");
  table.Items(1)->AddItem(4);
  EXPECT_EQ(log.lines, (Lines{"row: cmCellEdit cell 0", "table: cmCellEdit row 1 cell 0 -1 -1",
                              "row: cmCellAdd cell 1", "table: cmCellAdd row 1 cell 1 -1 -1"}));
}

// The listener throws on the index reset at the start of Init. The bracket still closes and
// reports cmTableInit, and the rows are gone. The update count is back to zero, so the later
// SetDataChanged reports again.
TEST(DataTable, BracketClosesWhenInitFails) {
  TDataTable table(u"", TColumnSet{});
  table.Init(u"a|b");
  table.SetRowIndex(0);
  ReportLog log;
  log.Watch(table, "table");
  table.OnRowIndexChanged = [](TDataObject*, int) { throw std::runtime_error("listener"); };
  EXPECT_THROW(table.Init(u"x|y|z"), std::runtime_error);
  // The bracket closed (reporting cmTableInit); later changes report again.
  EXPECT_EQ(log.lines, Lines{"table: cmTableInit - - -1 -1"});
  EXPECT_EQ(table.ItemCount(), 0);
  table.SetDataChanged(true);
  EXPECT_EQ(log.lines.back(), "table: cmDirect - - -1 -1");
}

// Assign refuses a TRow source and a null source with EConvertError. The message names the source
// class, or "nil" for null, and the target class.
TEST(DataTable, AssignIsRefused) {
  TDataTable table(u"", TColumnSet{});
  TRow row;
  try {
    table.Assign(&row);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TRow to a TDataTable");
  }
  try {
    row.Assign(nullptr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a nil to a TRow");
  }
}

}  // namespace
}  // namespace stp
