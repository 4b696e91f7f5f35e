/*
 * TDataTable keeps its rows and property row as owned pointers and reports changes through
 * DoDataChanged, which fires OnDataChanged and then forwards to the owning TDataTables. Bulk
 * operations open a BeginUpdate bracket so that nested steps (Clear, AddItem) stay silent and only
 * the outermost EndUpdate reports, once, with its own change mode. Row Ids come from FNextRowId,
 * which restarts at 1 when Clear removes rows.
 */
#include "datatable/data_table.h"

#include <stdexcept>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/cell_text.h"
#include "datatable/data_tables.h"
#include "datatable/update_bracket.h"

namespace stp {

TDataTable::TDataTable(std::u16string AKey, const TColumnSet& AConvertSet)
    : FPropertyRow(std::make_unique<TRow>(nullptr)),
      FKey(std::move(AKey)),
      FConvertSet(AConvertSet) {
  // Filled while still free, so the ten cells report nowhere.
  FPropertyRow->Init(u",,,,,,,,,", u',');
  // Id 0 keeps the property row apart from the data rows, whose Ids start at 1.
  FPropertyRow->FId = 0;
  FPropertyRow->FIsProp = true;
  // The parent is set only after Init, so the cells filled by Init reach no table.
  FPropertyRow->FParent = this;
  FPropertyRow->FDataChanged = false;
}

TDataTable::~TDataTable() {
  FPropertyRow.reset();
  FItems.clear();
}

int TDataTable::IndexOfRow(const TRow* ARow) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == ARow) return static_cast<int>(i);
  }
  return -1;
}

int TDataTable::IndexOfId(std::int32_t Id) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->FId == Id) return static_cast<int>(i);
  }
  return -1;
}

TRow* TDataTable::Items(int Index) {
  return const_cast<TRow*>(static_cast<const TDataTable*>(this)->Items(Index));
}

const TRow* TDataTable::Items(int Index) const {
  if (Index < 0 || Index >= ItemCount()) {
    throw EListError(FormatText1(u"List index out of bounds (%d)", IntToText(Index)));
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TDataTable::EndUpdate(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, int Data1,
                           int Data2) {
  // Only the outermost bracket reports, so the arguments given to inner EndUpdate calls are
  // dropped.
  if (--FUpdateCount == 0) DoDataChanged(ChangeMode, ARow, ACell, Data1, Data2);
}

void TDataTable::DoDataChanged(TDataTableChangeMode ChangeMode, TRow* ARow, TCell* ACell, int Data1,
                               int Data2) {
  // A direct report made inside a bracket, such as Clear's cmTableClear during Init, is dropped
  // here.
  if (FUpdateCount != 0) return;
  FDataChanged = true;
  if (ARow && ARow->FIsProp) ChangeMode = cmPropChange;
  if (OnDataChanged && !FPreventEvent) OnDataChanged(this, ChangeMode, ARow, ACell, Data1, Data2);
  // The collection gets a count of 1 and index -1, which it resolves to this table's position
  // itself.
  if (FParent) FParent->DoDataChanged(ChangeMode, 1, this, -1);
}

void TDataTable::DoRowIndexChanged() {
  if (OnRowIndexChanged) OnRowIndexChanged(this, FRowIndex);
}

void TDataTable::SetDataChanged(bool v) {
  FDataChanged = v;
  if (v) {
    DoDataChanged(cmDirect, nullptr, nullptr, -1, -1);
    return;
  }
  // Clearing is silent and reaches the property row and every row directly, without a report.
  FPropertyRow->FDataChanged = false;
  for (auto& row : FItems) row->FDataChanged = false;
}

TRow* TDataTable::Append(std::unique_ptr<TRow> ARow) {
  ARow->FParent = this;
  // Ids only grow until Clear, so a row keeps its Id when rows before it are removed.
  ARow->FId = FNextRowId++;
  FItems.push_back(std::move(ARow));
  return FItems.back().get();
}

TRow* TDataTable::AddItem(std::unique_ptr<TRow> ARow) {
  if (!ARow) throw std::invalid_argument("TDataTable::AddItem: no row");
  TRow* added = nullptr;
  BeginUpdate();
  detail::RunBracketed([&] { added = Append(std::move(ARow)); },
                       [&] {
                         // Reports the last row, which is the one just appended, or null when
                         // there are no rows.
                         EndUpdate(cmRowAdd, FItems.empty() ? nullptr : FItems.back().get(),
                                   nullptr, -1, -1);
                       });
  return added;
}

TRow* TDataTable::AddItem(const TRow& ARow) {
  TRow* added = nullptr;
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        // The copy starts free, so filling it from ARow reports to no table.
        auto copy = std::make_unique<TRow>(nullptr);
        copy->CopyFrom(ARow);
        added = Append(std::move(copy));
      },
      [&] {
        EndUpdate(cmRowAdd, FItems.empty() ? nullptr : FItems.back().get(), nullptr, -1, -1);
      });
  return added;
}

void TDataTable::Clear() {
  if (!FItems.empty()) {
    FItems.clear();
    // Restarting at 1 is what gives Init's rows the Ids 1, 2, 3.
    FNextRowId = 1;
    DoDataChanged(cmTableClear, nullptr, nullptr, -1, -1);
  }
  // The row index is reset and reported even when there were no rows to remove.
  if (FRowIndex != -1) {
    FRowIndex = -1;
    DoRowIndexChanged();
  }
}

void TDataTable::CopyFrom(const TDataTable& ADataTable, bool IncludeProp, int MaxCount) {
  if (&ADataTable == this) {
    // Clear would free the source first; copy from a snapshot instead.
    TDataTable snapshot(FKey, FConvertSet);
    // The snapshot copies our current content, so the second CopyFrom works on a separate source.
    snapshot.CopyFrom(*this, IncludeProp, MaxCount);
    CopyFrom(snapshot, IncludeProp, MaxCount);
    return;
  }
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        Clear();
        if (IncludeProp) FPropertyRow->CopyFrom(*ADataTable.FPropertyRow);
        int copied = 0;
        for (int i = 0; i < ADataTable.ItemCount(); ++i) {
          AddItem(*ADataTable.FItems[static_cast<std::size_t>(i)]);
          ++copied;
          // MaxCount 0 or below copies every row; each nested AddItem stays silent inside the
          // bracket.
          if (MaxCount > 0 && copied == MaxCount) break;
        }
      },
      [&] { EndUpdate(cmTableInit, nullptr, nullptr, -1, -1); });
}

void TDataTable::Init(std::u16string_view sInitView) {
  // The text may be a view of one of our own cells, which Clear frees.
  const std::u16string sInit(sInitView);
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        Clear();
        // An empty text still yields one row built from an empty text.
        if (sInit.empty()) {
          auto row = std::make_unique<TRow>(nullptr);
          row->Init(u"", u',');
          AddItem(std::move(row));
          return;
        }
        // headerUnits: how many leading units the "#...#" header takes.
        std::size_t headerUnits = 0;
        if (sInit[0] == u'#') {
          const std::size_t close = sInit.find(u'#', 1);
          // Without a closing "#" there is no header, and the text, leading "#" included, is read
          // as rows.
          if (close != std::u16string::npos) headerUnits = close + 1;
        }
        if (headerUnits > 0) {
          // Example: "#N,5#a,b|c" has its second "#" at 4, so headerUnits = 5 and the property row
          // gets "N,5".
          FPropertyRow->Init(std::u16string_view(sInit).substr(1, headerUnits - 2), u',');
        }
        // A text that is only a header, such as "#N,5#", leaves the table without rows.
        if (headerUnits < sInit.size()) {
          const std::u16string_view rowPart = std::u16string_view(sInit).substr(headerUnits);
          // Continuing the example, "a,b|c" gives two rows, "a,b" and "c".
          for (std::u16string_view rowText : SplitAtUnit(rowPart, u'|')) {
            auto row = std::make_unique<TRow>(nullptr);
            row->Init(rowText, u',');
            AddItem(std::move(row));
          }
        }
      },
      [&] { EndUpdate(cmTableInit, nullptr, nullptr, -1, -1); });
}

void TDataTable::SetRowIndex(int v) {
  if (v == FRowIndex) return;
  // The old row loses its FIsIndex mark before the new one is set, so at most one row carries it.
  if (FRowIndex >= 0 && FRowIndex < ItemCount()) {
    FItems[static_cast<std::size_t>(FRowIndex)]->FIsIndex = false;
  }
  if (v >= 0 && v < ItemCount()) {
    FItems[static_cast<std::size_t>(v)]->FIsIndex = true;
    FRowIndex = v;
  } else {
    FRowIndex = -1;
  }
  // An out-of-range v still calls OnRowIndexChanged here, even when the index was already -1.
  DoRowIndexChanged();
}

void TDataTable::SetColIndex(int v) {
  // With no rows, every value gives -1.
  if (FItems.empty() || v < 0 || v > FItems.front()->ItemCount() - 1) {
    FColIndex = -1;
  } else {
    FColIndex = v;
  }
}

// Fails with EListError when the property row has no cell 0.
std::u16string TDataTable::Name() const { return FPropertyRow->Items(0)->Text(); }

void TDataTable::SetName(std::u16string_view AName) { FPropertyRow->Items(0)->SetText(AName); }

std::int32_t TDataTable::Value() { return FPropertyRow->Items(1)->Value(); }

void TDataTable::SetValue(std::int32_t AValue) { FPropertyRow->Items(1)->SetValue(AValue); }

}  // namespace stp
