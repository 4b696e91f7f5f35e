// Cells and rows of a data table. A cell stores one UTF-16 text and reads it
// as text, integer or boolean; a row owns its cells, splits a separated
// text into them, counts nested updates and passes change reports up to its
// listener and then to the table that owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/change_mode.h"
#include "datatable/data_object.h"

namespace stp {

class TCell;
class TRow;
class TDataTable;

using TRowDataChangeEvent =
    std::function<void(TRow* Sender, TDataTableChangeMode ChangeMode, TCell* ACell)>;

class TCell {
 public:
  // Does not enter AOwner's list: the code that creates a cell adds it.
  explicit TCell(TRow* AOwner);
  virtual ~TCell() = default;
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  TRow* Parent() const { return FParent; }
  // Index in the row's list, or -1 without a row (linear search).
  int GetIndex() const;

  // In a converted column of a table's row, Text reads U+001A/U+001B back
  // as ","/"|" and writing escapes them; elsewhere the text is as written.
  std::u16string Text() const;
  void SetText(std::u16string_view v);
  // An empty cell reads as 0 / false and then holds "0". Unconvertible text
  // fails with EConvertError.
  std::int32_t Value();
  void SetValue(std::int32_t n);
  bool AsBool();
  void SetAsBool(bool b);

  // The text exactly as stored (escaped form in converted columns): what
  // the table text form carries.
  const std::u16string& StoredText() const { return FText; }

 private:
  friend class TRow;
  bool InConvertedColumn(int column) const;
  void Store(std::u16string v);

  TRow* FParent;  // borrowed; may be null
  std::u16string FText;
};

class TRow : public TDataObject {
 public:
  // Does not enter AOwner's list: TDataTable::AddItem does that.
  explicit TRow(TDataTable* AOwner = nullptr);
  ~TRow() override;
  std::u16string ClassName() const override { return u"TRow"; }

  TDataTable* Parent() const { return FParent; }
  void SetParent(TDataTable* AParent) { FParent = AParent; }
  // Index in the table's row list, or -1 without a table (linear search).
  int GetIndex() const;

  void BeginUpdate() { ++FUpdateCount; }
  // Reports ChangeMode/ACell when the outermost bracket closes.
  void EndUpdate(TDataTableChangeMode ChangeMode, TCell* ACell);

  // Replaces all cells by the parts of sInit split at sSplitChar (stored as
  // they stand, no escaping); an empty sInit gives one empty cell.
  void Init(std::u16string_view sInit, char16_t sSplitChar);
  void Clear();
  // Appends one cell holding Value.
  void AddItem(std::int32_t Value);
  // Replaces all cells by copies of ARow's stored cell texts; nothing else
  // of ARow is copied. An ARow without cells leaves one empty cell.
  void CopyFrom(const TRow& ARow);

  int ItemCount() const { return static_cast<int>(FItems.size()); }
  // Borrowed, never null; a bad index fails with EListError.
  TCell* Items(int Index);
  const TCell* Items(int Index) const;

  std::int32_t Id() const { return FId; }
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t ATag) { FTag = ATag; }
  bool IsProp() const { return FIsProp; }
  bool IsIndex() const { return FIsIndex; }
  void* Data() const { return FData; }
  void SetData(void* AData) { FData = AData; }
  void* Data2() const { return FData2; }
  void SetData2(void* AData) { FData2 = AData; }
  const std::shared_ptr<void>& IData() const { return FIData; }
  void SetIData(std::shared_ptr<void> AData) { FIData = std::move(AData); }
  bool DataChanged() const { return FDataChanged; }
  void SetDataChanged(bool v) { FDataChanged = v; }

  TRowDataChangeEvent OnDataChanged;

 private:
  friend class TCell;
  friend class TDataTable;
  void DoDataChanged(TDataTableChangeMode ChangeMode, TCell* ACell);
  void AppendCell(std::u16string_view text);
  int IndexOfCell(const TCell* ACell) const;

  TDataTable* FParent;  // borrowed; may be null
  std::vector<std::unique_ptr<TCell>> FItems;
  std::int32_t FId = -1;
  std::int32_t FTag = 0;
  bool FIsProp = false;
  bool FIsIndex = false;
  void* FData = nullptr;         // caller's, not owned
  void* FData2 = nullptr;        // caller's, not owned
  std::shared_ptr<void> FIData;  // one counted reference, released with the row
  int FUpdateCount = 0;
  bool FDataChanged = false;
};

}  // namespace stp
