/*
 * TDataTables owns a list of tables plus a property row, and is the target of reports that each
 * table forwards from its own DoDataChanged. It uses the same bracket pattern as TDataTable:
 * BeginUpdate, the work, then EndUpdate, which reports only at the outermost level. Assign is the
 * one accepted way to copy from another collection; it takes the tables, the property row and Tag.
 */
#include "datatable/data_tables.h"

#include <stdexcept>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/update_bracket.h"

namespace stp {

TDataTables::TDataTables() : FPropertyRow(std::make_unique<TRow>(nullptr)) {
  FPropertyRow->Init(u",,,,,,,,,", u',');
  // Marks the freshly filled property row as unchanged, so a new collection starts clean.
  FPropertyRow->SetDataChanged(false);
}

TDataTables::~TDataTables() {
  FPropertyRow.reset();
  FItems.clear();
}

TDataTable* TDataTables::Items(int Index) {
  return const_cast<TDataTable*>(static_cast<const TDataTables*>(this)->Items(Index));
}

const TDataTable* TDataTables::Items(int Index) const {
  if (Index < 0 || Index >= ItemCount()) {
    throw EListError(FormatText1(u"List index out of bounds (%d)", IntToText(Index)));
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

int TDataTables::IndexInCollection(const TDataTable* ADataTable) {
  // The search runs in the table's own owner, not necessarily this collection; a free table gives
  // -1.
  const TDataTables* owner = ADataTable->FParent;
  if (!owner) return -1;
  for (std::size_t i = 0; i < owner->FItems.size(); ++i) {
    if (owner->FItems[i].get() == ADataTable) return static_cast<int>(i);
  }
  return -1;
}

void TDataTables::EndUpdate(TDataTableChangeMode ChangeMode, int TCount, TDataTable* ADataTable,
                            int TIndex) {
  if (--FUpdateCount == 0) DoDataChanged(ChangeMode, TCount, ADataTable, TIndex);
}

void TDataTables::DoDataChanged(TDataTableChangeMode ChangeMode, int TCount, TDataTable* ADataTable,
                                int TIndex) {
  // Reports from tables added or copied inside a bracket stop here, leaving only the closing
  // report.
  if (FUpdateCount != 0) return;
  FDataChanged = true;
  if (!OnDataChanged) return;
  // The index lookup is done only when a listener exists and the caller passed -1.
  if (ADataTable && TIndex == -1) TIndex = IndexInCollection(ADataTable);
  OnDataChanged(this, ChangeMode, TCount, ADataTable, TIndex);
}

void TDataTables::SetDataChanged(bool v) {
  FDataChanged = v;
  if (v) {
    DoDataChanged(cmDirect, -1, nullptr, -1);
    return;
  }
  // Unlike SetDataChanged(true), clearing goes down to every table and its rows without any
  // report.
  FPropertyRow->SetDataChanged(false);
  for (auto& table : FItems) table->SetDataChanged(false);
}

TDataTable* TDataTables::AddItem(std::unique_ptr<TDataTable> ADataTable) {
  if (!ADataTable) throw std::invalid_argument("TDataTables::AddItem: no table");
  TDataTable* added = nullptr;
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        ADataTable->FParent = this;
        FItems.push_back(std::move(ADataTable));
        added = FItems.back().get();
      },
      [&] {
        // Reports one table at index ItemCount() - 1, the one just added.
        EndUpdate(cmTableAdd, 1, FItems.empty() ? nullptr : FItems.back().get(), ItemCount() - 1);
      });
  return added;
}

TDataTable* TDataTables::AddItem(const TDataTable& ADataTable) {
  TDataTable* added = nullptr;
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        // The copy starts with an empty key and convert set and does not take the source's
        // property row.
        auto copy = std::make_unique<TDataTable>(u"", TColumnSet{});
        // The parent is set before CopyFrom, so the copy's reports reach this collection but are
        // dropped inside the open bracket.
        copy->FParent = this;
        copy->CopyFrom(ADataTable, false, 0);
        FItems.push_back(std::move(copy));
        added = FItems.back().get();
      },
      [&] {
        EndUpdate(cmTableAdd, 1, FItems.empty() ? nullptr : FItems.back().get(), ItemCount() - 1);
      });
  return added;
}

void TDataTables::Clear() {
  // An empty collection reports nothing; the property row is never touched here.
  if (FItems.empty()) return;
  FItems.clear();
  DoDataChanged(cmTablesClear, -1, nullptr, -1);
}

void TDataTables::CopyFrom(const TDataTables& ADataTables, int MaxCount) {
  if (&ADataTables == this) {
    // Clear would free the source first; copy from a snapshot instead.
    TDataTables snapshot;
    snapshot.CopyFrom(*this, MaxCount);
    CopyFrom(snapshot, MaxCount);
    return;
  }
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        Clear();
        int copied = 0;
        for (int i = 0; i < ADataTables.ItemCount(); ++i) {
          AddItem(*ADataTables.FItems[static_cast<std::size_t>(i)]);
          ++copied;
          // MaxCount 0 or below copies every table; each nested AddItem stays silent inside the
          // bracket.
          if (MaxCount > 0 && copied == MaxCount) break;
        }
      },
      [&] { EndUpdate(cmTablesInit, -1, nullptr, -1); });
}

void TDataTables::Assign(const TDataObject* Source) {
  const auto* source = dynamic_cast<const TDataTables*>(Source);
  // AssignError throws, so a wrong source leaves this collection unchanged and no bracket open.
  if (!source) AssignError(Source);
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        // The inner CopyFrom opens its own bracket, so its cmTablesInit is dropped and only the
        // outer one reports.
        CopyFrom(*source, 0);
        FPropertyRow->CopyFrom(*source->FPropertyRow);
        FTag = source->FTag;
      },
      [&] { EndUpdate(cmTablesInit, -1, nullptr, -1); });
}

}  // namespace stp
