// Writing the table text form, the inverse of TDataTable::Init: rows joined
// by "|", cells by ",", an optional "#"-enclosed property header in front.
// Whatever produces a setup package's file table writes it through here.
#pragma once

#include <string>
#include <vector>

#include "datatable/data_table.h"
#include "datatable/row.h"

namespace stp {

// Appends a row to ATable with one cell per text, each set through Text so
// that converted columns escape "," and "|". Reports cmRowAdd once.
TRow* AppendTextRow(TDataTable& ATable, const std::vector<std::u16string>& Texts);

// The text that TDataTable::Init reads back into ATable's rows (stored cell
// texts, cell for cell), and into its property row when a header is
// written. A header is written when IncludeProp, and also when the rows
// alone would not read back (no rows; a first cell beginning with "#").
// Fails with EConvertError when the table cannot be carried: a cell holding
// "," or "|" (a converted column stores them escaped) or U+0000, a property
// cell holding "," or "#", a row without cells, or one empty row behind a
// header.
std::u16string WriteTableText(const TDataTable& ATable, bool IncludeProp);

}  // namespace stp
