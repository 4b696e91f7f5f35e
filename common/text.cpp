/*
 * Converts between UTF-16, UTF-8 and Latin-1, and fills "%d"/"%s" placeholders in fixed message
 * texts. Neither UTF converter fails: bad input becomes U+FFFD and decoding goes on with the next
 * unit or byte. FormatText2 relies on ReplaceFirst reporting where the first inserted argument
 * ends, so the second search starts after it.
 */
#include "common/text.h"

namespace stp {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // The input size is only a lower bound for the output, since a unit can take up to three bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    // A high surrogate followed by a low one makes one code point, e.g. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto n = text.size();
  auto cont = [&](std::size_t k) {
    // Bounds-checked, so a sequence cut off at the end of the text fails the match instead of
    // reading past it.
    return k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // A lead byte that fits no pattern, or lacks its continuation bytes, keeps cp = U+FFFD and len
    // = 1, so only that byte is skipped and the following bytes are decoded afresh.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0 && cont(i + 1)) {
      cp = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3F);
      len = 2;
      // Overlong forms are refused, e.g. C0 80 would decode to 0; they become U+FFFD but still
      // consume both bytes.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((b & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
      cp = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3F);
      len = 3;
      // Encoded surrogates are refused as well as overlong three-byte forms.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((b & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
           (text[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    // Code points above U+FFFF go out as a surrogate pair, e.g. 0x1F600 - 0x10000 = 0xF600 gives
    // D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

std::u16string Widen(std::string_view latin1) {
  std::u16string out(latin1.size(), u'\0');
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    // The cast through unsigned char keeps bytes 0x80..0xFF as units 0x80..0xFF instead of
    // sign-extending them.
    out[i] = static_cast<unsigned char>(latin1[i]);
  }
  return out;
}

std::u16string IntToText(std::int64_t value) { return Widen(std::to_string(value)); }

static std::u16string ReplaceFirst(std::u16string_view pattern, std::size_t from,
                                   std::u16string_view arg, std::size_t* next) {
  std::u16string out(pattern);
  // The scan stops one unit early, so a "%" in the last position never matches; "%%" has no
  // special meaning.
  for (std::size_t i = from; i + 1 < out.size(); ++i) {
    if (out[i] == u'%' && (out[i + 1] == u'd' || out[i + 1] == u's')) {
      out.replace(i, 2, arg);
      // next points just past the inserted argument, so a "%s" inside that argument is never
      // replaced later.
      if (next) *next = i + arg.size();
      return out;
    }
  }
  // With no placeholder, next is the end of the text, so a following search finds nothing.
  if (next) *next = out.size();
  return out;
}

std::u16string FormatText1(std::u16string_view pattern, std::u16string_view arg) {
  return ReplaceFirst(pattern, 0, arg, nullptr);
}

std::u16string FormatText2(std::u16string_view pattern, std::u16string_view arg1,
                              std::u16string_view arg2) {
  std::size_t next = 0;
  std::u16string first = ReplaceFirst(pattern, 0, arg1, &next);
  // Example: "Cannot assign a %s to a %s" with "nil" and "TDataTable" replaces the first %s, then
  // searches from after "nil" for the second.
  return ReplaceFirst(first, next, arg2, nullptr);
}

}  // namespace stp
