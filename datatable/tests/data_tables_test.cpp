// The table collection: the last stop of the report chain, copies and
// Assign.
#include "datatable/data_tables.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "datatable/table_text.h"
#include "report_log.h"

namespace stp {
namespace {

using testing::ReportLog;
using Lines = std::vector<std::string>;

// Builds a table that converts column 1 and loads the given text. The caller gets sole ownership,
// ready to pass to AddItem.
std::unique_ptr<TDataTable> MakeTable(std::u16string_view text) {
  auto table = std::make_unique<TDataTable>(u"", TColumnSet{1});
  table->Init(text);
  return table;
}

// A new collection has its own ten-cell property row, no tables and no changed flag set.
TEST(DataTables, NewCollection) {
  TDataTables tables;
  EXPECT_EQ(tables.ItemCount(), 0);
  EXPECT_FALSE(tables.DataChanged());
  EXPECT_EQ(tables.PropertyRow()->ItemCount(), 10);
  EXPECT_FALSE(tables.PropertyRow()->DataChanged());
  EXPECT_THROW(tables.Items(0), EListError);
}

// Reports travel row, then table, then collection. Each collection line carries a count of 1, the
// table and that table's index. Adding by reference stores a copy parented to the collection and
// leaves the source unparented.
TEST(DataTables, ReportsTravelRowTableCollection) {
  TDataTables tables;
  ReportLog log;
  log.Watch(tables, "tables");
  tables.AddItem(MakeTable(u"x"));
  TDataTable source(u"", TColumnSet{});
  source.Init(u"a,b|c");
  TDataTable* copy = tables.AddItem(source);
  EXPECT_EQ(copy->Parent(), &tables);
  EXPECT_EQ(source.Parent(), nullptr);
  EXPECT_EQ(copy->ItemCount(), 2);

  log.Watch(*copy, "table");
  log.Watch(*copy->Items(0), "row");
  copy->Items(0)->Items(1)->SetText(u"B");
  EXPECT_EQ(log.lines, (Lines{"tables: cmTableAdd 1 table 0", "tables: cmTableAdd 1 table 1",
                              "row: cmCellEdit cell 1", "table: cmCellEdit row 0 cell 1 -1 -1",
                              "tables: cmCellEdit 1 table 1"}));

  // PreventEvent silences the table's listener, not the collection's.
  log.lines.clear();
  // PreventEvent silences the copy's own listener, yet its cmPropChange still reaches the
  // collection.
  copy->SetPreventEvent(true);
  copy->SetName(u"n");
  EXPECT_EQ(log.lines, Lines{"tables: cmPropChange 1 table 1"});
}

// A table added by reference is copied with its rows only: the copy has an empty name and an empty
// convert set. The stored text, U+001A included, is carried unchanged.
TEST(DataTables, CopiesHaveDefaultSettings) {
  TDataTables tables;
  auto source = MakeTable(
      u"#n,1#a,b\x1A"
      u"c");
  TDataTable* copy = tables.AddItem(*source);
  EXPECT_EQ(copy->Name(), u"");  // property row not copied
  EXPECT_TRUE(copy->ConvertSet().Empty());
  EXPECT_EQ(copy->Items(0)->Items(1)->StoredText(),
            u"b\x1A"
            u"c");
}

// Assign replaces all tables, copies the tag and the property row, and sends a single
// cmTablesInit. Assigning the collection to itself keeps its contents. A TDataTable source or a
// null source throws EConvertError naming both classes.
TEST(DataTables, AssignReportsOnceAndCopiesPropertyRowAndTag) {
  TDataTables source;
  source.AddItem(MakeTable(u"a"));
  source.AddItem(MakeTable(u"b|c"));
  source.AddItem(MakeTable(u"d"));
  source.SetTag(7);
  source.PropertyRow()->Init(u"p,q", u',');

  TDataTables target;
  target.AddItem(MakeTable(u"old"));
  ReportLog log;
  log.Watch(target, "tables");
  target.Assign(&source);
  EXPECT_EQ(log.lines, Lines{"tables: cmTablesInit -1 - -1"});
  ASSERT_EQ(target.ItemCount(), 3);
  EXPECT_EQ(target.Items(1)->ItemCount(), 2);
  EXPECT_EQ(target.Items(2)->Items(0)->Items(0)->Text(), u"d");
  EXPECT_EQ(target.Tag(), 7);
  EXPECT_EQ(target.PropertyRow()->ItemCount(), 2);

  target.Assign(&target);  // onto itself keeps everything
  EXPECT_EQ(target.ItemCount(), 3);
  EXPECT_EQ(target.Items(1)->ItemCount(), 2);

  TDataTable table(u"", TColumnSet{});
  const std::pair<const TDataObject*, std::u16string> refused[] = {
      {&table, u"Cannot assign a TDataTable to a TDataTables"},
      {nullptr, u"Cannot assign a nil to a TDataTables"}};
  for (const auto& [src, message] : refused) {
    try {
      target.Assign(src);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

// CopyFrom with count 2 copies the first two tables and with 0 copies all four, each call
// reporting cmTablesInit. A cell edit deep in a table reaches the collection as cmCellEdit with
// that table's index. SetDataChanged(false) then clears the flag on every level down to the rows.
TEST(DataTables, CopyFromClearAndDataChanged) {
  TDataTables source;
  for (int i = 0; i < 4; ++i) source.AddItem(MakeTable(u"r"));
  TDataTables tables;
  ReportLog log;
  log.Watch(tables, "tables");
  tables.Clear();  // empty: no report
  EXPECT_TRUE(log.lines.empty());

  tables.CopyFrom(source, 2);
  EXPECT_EQ(tables.ItemCount(), 2);
  tables.CopyFrom(source, 0);
  EXPECT_EQ(tables.ItemCount(), 4);
  tables.Items(3)->Items(0)->Items(0)->SetText(u"z");
  tables.SetDataChanged(true);
  EXPECT_EQ(log.lines, (Lines{"tables: cmTablesInit -1 - -1", "tables: cmTablesInit -1 - -1",
                              "tables: cmCellEdit 1 table 3", "tables: cmDirect -1 - -1"}));

  tables.SetDataChanged(false);
  EXPECT_FALSE(tables.DataChanged());
  EXPECT_FALSE(tables.PropertyRow()->DataChanged());
  for (int i = 0; i < tables.ItemCount(); ++i) {
    EXPECT_FALSE(tables.Items(i)->DataChanged());
    EXPECT_FALSE(tables.Items(i)->PropertyRow()->DataChanged());
    EXPECT_FALSE(tables.Items(i)->Items(0)->DataChanged());
  }

  log.lines.clear();
  tables.Clear();
  EXPECT_EQ(log.lines, Lines{"tables: cmTablesClear -1 - -1"});
  EXPECT_EQ(tables.ItemCount(), 0);
}

// The stray table reports to its parent, but the collection does not hold it, so the index in the
// report is -1.
TEST(DataTables, IndexOfAForeignTableIsMinusOne) {
  TDataTables tables;
  ReportLog log;
  log.Watch(tables, "tables");
  TDataTable stray(u"", TColumnSet{});
  stray.SetParent(&tables);  // points at the collection without being in it
  stray.SetDataChanged(true);
  EXPECT_EQ(log.lines, Lines{"tables: cmDirect 1 table -1"});
}

}  // namespace
}  // namespace stp
