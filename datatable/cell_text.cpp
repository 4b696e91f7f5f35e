/*
 * Cell text rules: splitting a separated text into views, escaping and unescaping the two
 * separators, and strict parsing of a cell as a 32-bit integer or a boolean. SplitAtUnit returns
 * views into the caller's text, so that text must outlive the parts. EscapeCellText and
 * UnescapeCellText are a pair for converted columns; the parsers return nullopt instead of
 * throwing and leave error reporting to callers.
 */
#include "datatable/cell_text.h"

#include <algorithm>

namespace stp {

std::vector<std::u16string_view> SplitAtUnit(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  // find returns npos when there is no U+0000, and min turns that into the full size.
  const std::size_t end = std::min(text.find(u'\0'), text.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
    // The last part is emitted on the final unit, so "a," gives "a" and "" while an empty scan
    // range gives no parts.
    if (i + 1 == end) parts.push_back(text.substr(start, end - start));
  }
  return parts;
}

std::u16string EscapeCellText(std::u16string_view text, bool keepLineChars) {
  text = text.substr(0, text.find(u'\0'));
  std::u16string out(text);
  for (char16_t& ch : out) {
    if (ch == u',') {
      ch = u'\x1A';
    } else if (ch == u'|') {
      ch = u'\x1B';
    } else if (ch == u'\t' || ch == u'\n' || ch == u'\r') {
      if (!keepLineChars) ch = u' ';
    } else if (ch < 0x20) {
      ch = u' ';
    }
  }
  return out;
}

std::u16string UnescapeCellText(std::u16string_view stored) {
  std::u16string out(stored);
  for (char16_t& ch : out) {
    if (ch == u'\x1A') {
      ch = u',';
    } else if (ch == u'\x1B') {
      ch = u'|';
    }
  }
  return out;
}

namespace {

int HexDigit(char16_t ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return -1;
}

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Only ASCII A-Z are folded, so the comparison is case-insensitive for "true"/"false" and exact
// otherwise.
bool SameAsciiText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::int32_t> TextToInt32(std::u16string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  // The sign comes before any hex prefix, e.g. "-$10" gives -16.
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // A text that ends after spaces, sign or prefix (e.g. "", "-", "$", "0x") is refused.
  if (i == n) return std::nullopt;

  if (hex) {
    std::uint32_t pattern = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      // Leading zeros do not count toward the 8-digit limit, so "$000000001" is accepted while
      // "$123456789" is refused.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return std::nullopt;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
    }
    // Negation is done modulo 2^32, e.g. "-$1" gives 0xFFFFFFFF, which is -1, and "$FFFFFFFF" is
    // also -1.
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
  }

  // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is refused.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Checking after every digit keeps the magnitude below 2^31 * 10, so the 64-bit accumulator
    // cannot overflow.
    if (magnitude > limit) return std::nullopt;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

std::optional<bool> TextToBool(std::u16string_view text) {
  // Number: [sign] digits [. digits] [(e|E) [sign] digits]; its value is
  // zero exactly when every mantissa digit is zero.
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool nonZero = false;
  const std::size_t intStart = i;
  for (; i < n && IsDigit(text[i]); ++i) nonZero |= text[i] != u'0';
  bool number = i > intStart;
  // A fraction needs at least one digit after the point, so "1." is not a number and ".5" fails
  // earlier for lack of integer digits.
  if (number && i < n && text[i] == u'.') {
    const std::size_t fracStart = ++i;
    for (; i < n && IsDigit(text[i]); ++i) nonZero |= text[i] != u'0';
    number = i > fracStart;
  }
  // An exponent without digits, as in "1e" or "1e+", makes the whole text not a number.
  if (number && i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    const std::size_t expStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    number = i > expStart;
  }
  // The exponent is ignored for truth, e.g. "0.0e5" is false and "-0.01" is true; no spaces are
  // allowed anywhere.
  if (number && i == n) return nonZero;

  // The whole text is compared, so " true" or "yes" gives nullopt.
  if (SameAsciiText(text, u"true")) return true;
  if (SameAsciiText(text, u"false")) return false;
  return std::nullopt;
}

}  // namespace stp
