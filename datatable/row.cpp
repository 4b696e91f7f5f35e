/*
 * Implements the cell and the row of a data table. A cell's text changes only through Store, which
 * reports cmCellEdit to its row; inside a table's converted column SetText escapes "," and "|" and
 * Text reads them back. A row keeps a nesting count of update brackets and drops every report
 * while the count is above zero. When the count is zero it sets its changed flag, calls its own
 * listener, then passes the report to its table with -1 indices. Init, AddItem and CopyFrom each
 * open one bracket and close it with a single report of their own mode.
 */
#include "datatable/row.h"

#include <algorithm>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/cell_text.h"
#include "datatable/data_table.h"
#include "datatable/update_bracket.h"

namespace stp {

namespace {

// Shared by both Items overloads; the message carries the rejected index, e.g. "List index out of
// bounds (3)" for a three-cell row.
[[noreturn]] void ThrowListIndex(int index) {
  throw EListError(FormatText1(u"List index out of bounds (%d)", IntToText(index)));
}

}  // namespace

// ---- TCell ----

TCell::TCell(TRow* AOwner) : FParent(AOwner) {}

// A cell built for a row but never appended to its list finds no match and gets -1.
int TCell::GetIndex() const { return FParent ? FParent->IndexOfCell(this) : -1; }

// Dereferences the row's table unchecked, so callers must first check that both the row and the
// table exist. A column of -1 is never contained.
bool TCell::InConvertedColumn(int column) const {
  return FParent->Parent()->ConvertSet().Contains(column);
}

// Only a non-empty cell of a table's converted column is unescaped, e.g. stored "a\x1Ab" reads
// "a,b"; free cells return the stored text unchanged.
std::u16string TCell::Text() const {
  if (FText.empty() || !FParent || !FParent->Parent()) return FText;
  if (InConvertedColumn(GetIndex())) return UnescapeCellText(FText);
  return FText;
}

// An empty v skips escaping and is stored as is. keepLineChars is true when the column is in
// ReserveLFSet or bit 0 of IOMode is set: IOMode 2 turns a tab into a space, while IOMode 1 or 3
// keeps it. The escaped result is compared again because rewriting "a,b" yields the same stored
// "a\x1Ab" and must not report.
void TCell::SetText(std::u16string_view v) {
  if (v == FText) return;
  if (FParent && FParent->Parent() && !v.empty()) {
    const int column = GetIndex();
    if (InConvertedColumn(column)) {
      const TDataTable& table = *FParent->Parent();
      const bool keepLineChars = table.ReserveLFSet().Contains(column) || (table.IOMode() & 1);
      std::u16string escaped = EscapeCellText(v, keepLineChars);
      if (escaped == FText) return;
      Store(std::move(escaped));
      return;
    }
  }
  Store(std::u16string(v));
}

// The "0" is assigned directly, not through Store, so an empty cell's first read sends no report.
// The parse uses the stored form, so escaped text fails.
std::int32_t TCell::Value() {
  if (FText.empty()) FText = u"0";
  const std::optional<std::int32_t> n = TextToInt32(FText);
  if (!n) throw EConvertError(FormatText1(u"''%s'' is not a valid integer value", FText));
  return *n;
}

// Writes and reports only when the formatted number differs from the stored text.
void TCell::SetValue(std::int32_t n) {
  std::u16string text = IntToText(n);
  if (text != FText) Store(std::move(text));
}

// Same rules as Value: an empty cell silently becomes "0". SetAsBool writes true as "-1".
bool TCell::AsBool() {
  if (FText.empty()) FText = u"0";
  const std::optional<bool> b = TextToBool(FText);
  if (!b) throw EConvertError(FormatText1(u"'%s' is not a valid boolean value", FText));
  return *b;
}

void TCell::SetAsBool(bool b) {
  std::u16string text = b ? u"-1" : u"0";
  if (text != FText) Store(std::move(text));
}

// The single path by which an edit reports; a cell without a row stores silently.
void TCell::Store(std::u16string v) {
  FText = std::move(v);
  if (FParent) FParent->DoDataChanged(cmCellEdit, this);
}

// ---- TRow ----

TRow::TRow(TDataTable* AOwner) : FParent(AOwner) {}

// Releasing FIData drops the row's one counted reference. FData and FData2 are only forgotten,
// never freed.
TRow::~TRow() {
  FItems.clear();
  FIData.reset();
  FData = nullptr;
  FData2 = nullptr;
}

int TRow::GetIndex() const { return FParent ? FParent->IndexOfRow(this) : -1; }

int TRow::IndexOfCell(const TCell* ACell) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == ACell) return static_cast<int>(i);
  }
  return -1;
}

// Only the outermost close reports, using its own arguments; inner closes' arguments are
// discarded. Example: two BeginUpdate calls, an inner EndUpdate(cmRowMove) reports nothing, and
// the outer EndUpdate(cmCellAdd, cell 3) reports once.
void TRow::EndUpdate(TDataTableChangeMode ChangeMode, TCell* ACell) {
  if (--FUpdateCount == 0) DoDataChanged(ChangeMode, ACell);
}

// Inside a bracket the report is dropped entirely, including the flag; the closing EndUpdate sends
// the one summary. The order is flag, own listener, then table.
void TRow::DoDataChanged(TDataTableChangeMode ChangeMode, TCell* ACell) {
  if (FUpdateCount != 0) return;
  FDataChanged = true;
  if (OnDataChanged) OnDataChanged(this, ChangeMode, ACell);
  if (FParent) FParent->DoDataChanged(ChangeMode, this, ACell, -1, -1);
}

// Bypasses SetText: there is no escaping and no report, so callers bracket it themselves.
void TRow::AppendCell(std::u16string_view text) {
  FItems.push_back(std::make_unique<TCell>(this));
  FItems.back()->FText = std::u16string(text);
}

// The bracket folds Clear's cmRowClear into the single cmRowInit. As the tests show, splitting
// stops at a U+0000, so "\0a" leaves no cells at all.
void TRow::Init(std::u16string_view sInit, char16_t sSplitChar) {
  // sInit may be a view of one of our own cells, which Clear frees.
  const std::u16string text(sInit);
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        Clear();
        if (text.empty()) {
          AppendCell(u"");
          return;
        }
        for (std::u16string_view part : SplitAtUnit(text, sSplitChar)) AppendCell(part);
      },
      [&] { EndUpdate(cmRowInit, nullptr); });
}

// A row that is already empty neither reports nor sets its changed flag.
void TRow::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  DoDataChanged(cmRowClear, nullptr);
}

// SetValue's cmCellEdit falls inside the bracket and is dropped; the close reports cmCellAdd with
// the new cell. The empty check covers a failed push_back.
void TRow::AddItem(std::int32_t Value) {
  BeginUpdate();
  detail::RunBracketed(
      [&] {
        FItems.push_back(std::make_unique<TCell>(this));
        FItems.back()->SetValue(Value);
      },
      [&] { EndUpdate(cmCellAdd, FItems.empty() ? nullptr : FItems.back().get()); });
}

// Init with n-1 commas creates exactly n empty cells (three texts give ",,"), and an empty source
// gets one empty cell. The raw texts are then moved in without escaping, so escaped forms copy
// unchanged.
void TRow::CopyFrom(const TRow& ARow) {
  // Taken first so that copying a row onto itself keeps its texts.
  std::vector<std::u16string> texts;
  texts.reserve(ARow.FItems.size());
  for (const auto& cell : ARow.FItems) texts.push_back(cell->FText);

  BeginUpdate();
  detail::RunBracketed(
      [&] {
        const std::size_t commas = texts.empty() ? 0 : texts.size() - 1;
        Init(std::u16string(commas, u','), u',');
        const std::size_t n = std::min(texts.size(), FItems.size());
        for (std::size_t i = 0; i < n; ++i) FItems[i]->FText = std::move(texts[i]);
      },
      [&] { EndUpdate(cmRowInit, nullptr); });
}

// Valid indices are 0 to ItemCount()-1; anything else, including negatives, throws EListError.
TCell* TRow::Items(int Index) {
  if (Index < 0 || Index >= ItemCount()) ThrowListIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

const TCell* TRow::Items(int Index) const {
  if (Index < 0 || Index >= ItemCount()) ThrowListIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

}  // namespace stp
