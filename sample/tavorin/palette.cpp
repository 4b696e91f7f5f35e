/*
 * Turns palette text into colour entries and loads that text from a UTF-8 file. ParsePalette
 * splits on '\n', trims each line and keeps only lines made of "#RRGGBB" followed by nothing or by
 * a blank and a name. LoadPalette reads the bytes, drops a UTF-8 byte-order mark and falls back to
 * three built-in colours when nothing parses.
 */
#include "sample/tavorin/palette.h"

#include "common/text.h"
#include "shellutil/win_owned.h"

namespace tavorin {

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string Trimmed(const std::u16string& s) {
  auto first = s.find_first_not_of(u" \t\r");
  if (first == std::u16string::npos) return u"";
  return s.substr(first, s.find_last_not_of(u" \t\r") - first + 1);
}

}  // namespace

std::vector<TPaletteColour> ParsePalette(const std::u16string& text) {
  std::vector<TPaletteColour> colours;
  std::size_t start = 0;
  // Using <= gives the text after the last '\n' its own pass, even when that text is empty.
  while (start <= text.size()) {
    auto end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.size() < 7 || line[0] != u'#') continue;
    int rgb[3];
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
      int hi = HexDigit(line[1 + 2 * i]), lo = HexDigit(line[2 + 2 * i]);
      ok = ok && hi >= 0 && lo >= 0;
      // For example, "D9" gives 13*16+9 = 217. A bad digit sets ok to false, and the whole line is
      // dropped below.
      rgb[i] = hi * 16 + lo;
    }
    if (!ok || (line.size() > 7 && line[7] != u' ' && line[7] != u'\t')) continue;
    colours.push_back({RGB(rgb[0], rgb[1], rgb[2]), Trimmed(line.substr(7))});
  }
  return colours;
}

std::vector<TPaletteColour> LoadPalette(const std::u16string& fileName) {
  std::string bytes;
  stp::OwnedFile file(::CreateFileW(stp::AsWide(fileName), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // A palette is a few lines; anything huge is not one.
  if (file && ::GetFileSizeEx(file.Get(), &size) && size.QuadPart < (1 << 20)) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
      read = 0;
    }
    bytes.resize(read);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  std::vector<TPaletteColour> colours = ParsePalette(stp::FromUtf8(bytes));
  if (colours.empty()) {
    colours = {{RGB(0, 0, 0), u"黑色"}, {RGB(217, 91, 67), u"红色"}, {RGB(74, 144, 200), u"蓝色"}};
  }
  return colours;
}

}  // namespace tavorin
