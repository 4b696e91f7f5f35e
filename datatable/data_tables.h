// TDataTables: an ordered, owning collection of data tables with a property
// row of its own. It gathers the change reports of its member tables into
// one event, the last stop of the chain cell -> row -> table -> collection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datatable/change_mode.h"
#include "datatable/data_object.h"
#include "datatable/data_table.h"
#include "datatable/row.h"

namespace stp {

class TDataTables;

// Index is the table's position in the collection, or -1.
using TDataTablesDataChangeEvent =
    std::function<void(TDataTables* Sender, TDataTableChangeMode ChangeMode, int TCount,
                       TDataTable* ADataTable, int Index)>;

class TDataTables : public TDataObject {
 public:
  // No tables; a free property row of ten empty cells.
  TDataTables();
  ~TDataTables() override;
  std::u16string ClassName() const override { return u"TDataTables"; }

  // Appends ADataTable itself; the collection owns it from now on.
  TDataTable* AddItem(std::unique_ptr<TDataTable> ADataTable);
  // Appends a copy (empty key, no converted columns, rows' cell texts only,
  // property row not copied); ADataTable stays with the caller.
  TDataTable* AddItem(const TDataTable& ADataTable);
  void Clear();
  // Replaces the tables by copies of ADataTables' tables (the first
  // MaxCount when MaxCount > 0). Property row and Tag are not copied.
  void CopyFrom(const TDataTables& ADataTables, int MaxCount);
  // Accepts a TDataTables: its tables, property row and Tag, one report.
  void Assign(const TDataObject* Source) override;

  int ItemCount() const { return static_cast<int>(FItems.size()); }
  // Borrowed, never null; a bad index fails with EListError.
  TDataTable* Items(int Index);
  const TDataTable* Items(int Index) const;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate(TDataTableChangeMode ChangeMode, int TCount, TDataTable* ADataTable, int TIndex);
  bool DataChanged() const { return FDataChanged; }
  // true reports cmDirect; false clears the flag of every table and row.
  void SetDataChanged(bool v);

  TRow* PropertyRow() { return FPropertyRow.get(); }
  const TRow* PropertyRow() const { return FPropertyRow.get(); }
  const std::u16string& FileName() const { return FFileName; }
  void SetFileName(std::u16string v) { FFileName = std::move(v); }
  bool IsEncrypt() const { return FIsEncrypt; }
  void SetIsEncrypt(bool v) { FIsEncrypt = v; }
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t v) { FTag = v; }

  TDataTablesDataChangeEvent OnDataChanged;

 private:
  friend class TDataTable;
  void DoDataChanged(TDataTableChangeMode ChangeMode, int TCount, TDataTable* ADataTable,
                     int TIndex);
  // Position in the collection named by the table's own Parent, or -1.
  static int IndexInCollection(const TDataTable* ADataTable);

  std::vector<std::unique_ptr<TDataTable>> FItems;
  std::u16string FFileName;
  bool FIsEncrypt = false;
  std::int32_t FTag = 0;
  std::unique_ptr<TRow> FPropertyRow;
  bool FDataChanged = false;
  int FUpdateCount = 0;
};

}  // namespace stp
