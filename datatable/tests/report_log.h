// Records the change reports of rows, tables and collections in call order,
// as short readable lines, so tests compare whole sequences at once.
#pragma once

#include <string>
#include <vector>

#include "datatable/data_table.h"
#include "datatable/data_tables.h"
#include "datatable/row.h"

namespace stp::testing {

// The mode's numeric value indexes the name list, so the list's order has to follow the enum's
// order. A value past the list's end gives "?" instead of reading out of bounds.
inline const char* ModeName(TDataTableChangeMode mode) {
  static const char* const kNames[] = {
      "cmNoTrigger", "cmLoad",       "cmSort",        "cmDirect",     "cmPropChange",
      "cmCellAdd",   "cmCellEdit",   "cmCellDeleted", "cmCellMove",   "cmRowInit",
      "cmRowClear",  "cmRowAdd",     "cmRowBatchAdd", "cmRowDeleted", "cmRowBatchDeleted",
      "cmRowMove",   "cmTableInit",  "cmTableClear",  "cmTableAdd",   "cmTableDeleted",
      "cmTableMove", "cmTablesInit", "cmTablesClear"};
  return mode < std::size(kNames) ? kNames[mode] : "?";
}

// Each Watch replaces the object's listener with a lambda that captures this. The log must
// therefore stay alive for as long as a watched object may still report.
struct ReportLog {
  std::vector<std::string> lines;

  // Objects are named by the test; cells by their index ("cell 1"), or "-".
  static std::string CellName(const TCell* cell) {
    return cell ? "cell " + std::to_string(cell->GetIndex()) : "-";
  }
  static std::string RowName(const TRow* row) {
    if (!row) return "-";
    // The property row prints as "prop" instead of its index, which keeps property reports apart
    // from row reports.
    if (row->IsProp()) return "prop";
    return "row " + std::to_string(row->GetIndex());
  }

  void Watch(TRow& row, const std::string& name) {
    row.OnDataChanged = [this, name](TRow*, TDataTableChangeMode mode, TCell* cell) {
      lines.push_back(name + ": " + ModeName(mode) + " " + CellName(cell));
    };
  }
  // Table lines show the mode, the row, the cell and the two numbers. Watching a table also
  // replaces OnRowIndexChanged, so index changes appear in the same ordered list.
  void Watch(TDataTable& table, const std::string& name) {
    table.OnDataChanged = [this, name](TDataTable*, TDataTableChangeMode mode, TRow* row,
                                       TCell* cell, int d1, int d2) {
      lines.push_back(name + ": " + ModeName(mode) + " " + RowName(row) + " " + CellName(cell) +
                      " " + std::to_string(d1) + " " + std::to_string(d2));
    };
    table.OnRowIndexChanged = [this, name](TDataObject*, int index) {
      lines.push_back(name + ": row index " + std::to_string(index));
    };
  }
  // Collection lines show the mode, the count, "table" or "-" and the table's index.
  void Watch(TDataTables& tables, const std::string& name) {
    tables.OnDataChanged = [this, name](TDataTables*, TDataTableChangeMode mode, int count,
                                        TDataTable* table, int index) {
      lines.push_back(name + ": " + ModeName(mode) + " " + std::to_string(count) + " " +
                      (table ? "table" : "-") + " " + std::to_string(index));
    };
  }
};

}  // namespace stp::testing
