// TDataTable: an ordered list of rows of text cells plus one property row
// (Name in cell 0, Value in cell 1), filled from the table text form by
// Init, and reporting every change through one event.
//
// Reading a file table (what the package extractor does):
//
//   TDataTable table(u"", TColumnSet{1});   // column 1 carries "," and "|"
//   table.Init(plainText);                  // never fails
//   for (int i = 0; i < table.ItemCount(); ++i) {
//     TRow* row = table.Items(i);
//     if (row->ItemCount() < 4) ...;        // rows may be short
//     std::u16string name = row->Items(1)->Text();   // unescaped
//     std::int32_t size = row->Items(2)->Value();    // EConvertError if not a number
//     bool flag = row->ItemCount() > 4 && row->Items(4)->AsBool();
//   }
//
// Writing one (see datatable/table_text.h):
//
//   TDataTable table(u"", TColumnSet{1});
//   AppendTextRow(table, {u"$", u"a,b|c.txt", u"12", u"40"});  // column 1 escaped
//   std::u16string text = WriteTableText(table, /*IncludeProp=*/false);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/change_mode.h"
#include "datatable/column_set.h"
#include "datatable/data_object.h"
#include "datatable/row.h"

namespace stp {

class TDataTables;

using TDataTableDataChangeEvent =
    std::function<void(TDataTable* Sender, TDataTableChangeMode ChangeMode, TRow* ARow,
                       TCell* ACell, int Data1, int Data2)>;
// Sender is the table.
using TRowIndexChangeEvent = std::function<void(TDataObject* Sender, int NewIndex)>;

class TDataTable : public TDataObject {
 public:
  // A table with no rows and a property row of ten empty cells.
  TDataTable(std::u16string AKey, const TColumnSet& AConvertSet);
  ~TDataTable() override;
  std::u16string ClassName() const override { return u"TDataTable"; }

  // ---- content ----

  // Replaces the rows (and the property row when sInit has a "#...#"
  // header) by the content of sInit, the table text form. Rows get the Ids
  // 1, 2, 3 ...; cell texts are stored as they stand. Reports cmTableInit
  // once.
  void Init(std::u16string_view sInit);
  void Clear();
  // Appends ARow itself; the table owns it from now on. Returns it.
  TRow* AddItem(std::unique_ptr<TRow> ARow);
  // Appends a copy of ARow's cell texts; ARow stays with the caller.
  // Returns the copy.
  TRow* AddItem(const TRow& ARow);
  // Replaces the rows by copies of ADataTable's rows (the first MaxCount
  // when MaxCount > 0); the property row too when IncludeProp.
  void CopyFrom(const TDataTable& ADataTable, bool IncludeProp, int MaxCount);

  int ItemCount() const { return static_cast<int>(FItems.size()); }
  // Borrowed, never null; a bad index fails with EListError.
  TRow* Items(int Index);
  const TRow* Items(int Index) const;
  // Index of the first row with that Id, or -1.
  int IndexOfId(std::int32_t Id) const;

  // The property row: not in Items, Id 0, reports as cmPropChange.
  TRow* PropertyRow() { return FPropertyRow.get(); }
  const TRow* PropertyRow() const { return FPropertyRow.get(); }
  int PropCount() const { return FPropertyRow->ItemCount(); }
  // Text of property cell 0 / Value of property cell 1 (EListError when the
  // property row is shorter).
  std::u16string Name() const;
  void SetName(std::u16string_view AName);
  std::int32_t Value();
  void SetValue(std::int32_t AValue);

  // ---- updates and reports ----

  void BeginUpdate() { ++FUpdateCount; }
  // Reports with these arguments when the outermost bracket closes.
  void EndUpdate(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, int Data1, int Data2);
  bool DataChanged() const { return FDataChanged; }
  // true reports cmDirect; false clears the flag of every row too, silently.
  void SetDataChanged(bool v);
  bool PreventEvent() const { return FPreventEvent; }
  // Silences OnDataChanged only; reports still reach the collection.
  void SetPreventEvent(bool v) { FPreventEvent = v; }

  // ---- current row and column ----

  int RowIndex() const { return FRowIndex; }
  // An index outside the rows gives -1. Calls OnRowIndexChanged on every
  // real change.
  void SetRowIndex(int v);
  int ColIndex() const { return FColIndex; }
  // Checked against row 0 only; out of range gives -1. Reports nothing.
  void SetColIndex(int v);

  // ---- settings and caller's data ----

  TDataTables* Parent() const { return FParent; }
  void SetParent(TDataTables* AParent) { FParent = AParent; }
  const TColumnSet& ConvertSet() const { return FConvertSet; }
  const TColumnSet& ReserveLFSet() const { return FReserveLFSet; }
  // Bit 0 set: converted cells keep TAB, LF and CR.
  int IOMode() const { return FIOMode; }
  void SetIOMode(int v) { FIOMode = v; }
  const std::u16string& Key() const { return FKey; }
  void SetKey(std::u16string v) { FKey = std::move(v); }
  const std::u16string& KeyCustom() const { return FKeyCustom; }
  void SetKeyCustom(std::u16string v) { FKeyCustom = std::move(v); }
  const std::u16string& FileName() const { return FFileName; }
  void SetFileName(std::u16string v) { FFileName = std::move(v); }
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t v) { FTag = v; }
  void* Data() const { return FData; }
  void SetData(void* v) { FData = v; }
  void* Data2() const { return FData2; }
  void SetData2(void* v) { FData2 = v; }
  void* Data3() const { return FData3; }
  void SetData3(void* v) { FData3 = v; }

  TRowIndexChangeEvent OnRowIndexChanged;
  TDataTableDataChangeEvent OnDataChanged;

 private:
  friend class TRow;
  friend class TDataTables;
  void DoDataChanged(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, int Data1,
                     int Data2);
  void DoRowIndexChanged();
  int IndexOfRow(const TRow* ARow) const;
  TRow* Append(std::unique_ptr<TRow> ARow);

  TDataTables* FParent = nullptr;  // borrowed
  void* FData = nullptr;           // caller's, not owned
  void* FData2 = nullptr;
  void* FData3 = nullptr;
  std::vector<std::unique_ptr<TRow>> FItems;
  std::u16string FFileName;
  std::int32_t FNextRowId = 1;
  std::int32_t FTag = 0;
  std::unique_ptr<TRow> FPropertyRow;
  int FUpdateCount = 0;
  bool FDataChanged = false;
  int FRowIndex = -1;
  int FColIndex = -1;
  int FIOMode = 2;
  std::u16string FKey;
  std::u16string FKeyCustom;
  TColumnSet FConvertSet;
  TColumnSet FReserveLFSet;
  bool FPreventEvent = false;
};

}  // namespace stp
