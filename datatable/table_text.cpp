#include "datatable/table_text.h"

#include "common/errors.h"
#include "common/text.h"
#include "datatable/update_bracket.h"

namespace stp {

TRow* AppendTextRow(TDataTable& ATable, const std::vector<std::u16string>& Texts) {
  TRow* row = nullptr;
  ATable.BeginUpdate();
  detail::RunBracketed(
      [&] {
        // Added first: cells escape only in a row that belongs to a table.
        row = ATable.AddItem(std::make_unique<TRow>(nullptr));
        for (const std::u16string& text : Texts) {
          row->AddItem(0);
          row->Items(row->ItemCount() - 1)->SetText(text);
        }
      },
      [&] { ATable.EndUpdate(cmRowAdd, row, nullptr, -1, -1); });
  return row;
}

namespace {

// Appends the cells of one row joined by ","; `forbidden` lists the units
// that would change how the text splits.
void AppendRow(std::u16string& out, const TRow& row, std::u16string_view forbidden,
               const std::u16string& where) {
  if (row.ItemCount() == 0) {
    throw EConvertError(FormatText1(u"%s has no cells to write", where));
  }
  for (int c = 0; c < row.ItemCount(); ++c) {
    const std::u16string& text = row.Items(c)->StoredText();
    if (text.find_first_of(forbidden) != std::u16string::npos) {
      throw EConvertError(
          FormatText2(u"%s, cell %d holds a separator or U+0000", where, IntToText(c)));
    }
    if (c > 0) out += u',';
    out += text;
  }
}

}  // namespace

std::u16string WriteTableText(const TDataTable& ATable, bool IncludeProp) {
  static constexpr char16_t kRowForbidden[] = {u',', u'|', u'\0'};
  static constexpr char16_t kPropForbidden[] = {u',', u'#', u'\0'};

  std::u16string body;
  for (int r = 0; r < ATable.ItemCount(); ++r) {
    if (r > 0) body += u'|';
    AppendRow(body, *ATable.Items(r), std::u16string_view(kRowForbidden, 3),
              FormatText1(u"Row %d", IntToText(r)));
  }

  const bool header = IncludeProp || ATable.ItemCount() == 0 || body.starts_with(u'#');
  if (!header) return body;
  // A header followed by nothing reads as a table without rows.
  if (body.empty()) {
    if (ATable.ItemCount() > 0) {
      throw EConvertError(u"A table of one empty row cannot be written with a header");
    }
  }
  std::u16string out(1, u'#');
  AppendRow(out, *ATable.PropertyRow(), std::u16string_view(kPropForbidden, 3),
            u"The property row");
  out += u'#';
  out += body;
  return out;
}

}  // namespace stp
