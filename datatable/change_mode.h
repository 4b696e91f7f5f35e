// The kinds of change that rows, tables and collections report to their
// listeners. The ordinals are fixed: listeners may store or compare them.
#pragma once

#include <cstdint>

namespace stp {

enum TDataTableChangeMode : std::uint8_t {
  cmNoTrigger,        // 0
  cmLoad,             // 1
  cmSort,             // 2
  cmDirect,           // 3  DataChanged set to true by the caller
  cmPropChange,       // 4  any report that comes from a table's property row
  cmCellAdd,          // 5  TRow::AddItem
  cmCellEdit,         // 6  a cell's Text, Value or AsBool written
  cmCellDeleted,      // 7
  cmCellMove,         // 8
  cmRowInit,          // 9  TRow::Init, TRow::CopyFrom
  cmRowClear,         // 10 TRow::Clear
  cmRowAdd,           // 11 TDataTable::AddItem
  cmRowBatchAdd,      // 12
  cmRowDeleted,       // 13
  cmRowBatchDeleted,  // 14
  cmRowMove,          // 15
  cmTableInit,        // 16 TDataTable::Init, TDataTable::CopyFrom
  cmTableClear,       // 17 TDataTable::Clear
  cmTableAdd,         // 18 TDataTables::AddItem
  cmTableDeleted,     // 19
  cmTableMove,        // 20
  cmTablesInit,       // 21 TDataTables::CopyFrom, TDataTables::Assign
  cmTablesClear,      // 22 TDataTables::Clear
};

}  // namespace stp
