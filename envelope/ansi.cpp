/*
 * Converts between UTF-16 text and 8-bit characters. On Windows each direction asks the API twice:
 * first for the needed length, then to fill a buffer of exactly that size. A zero length or a size
 * mismatch throws EOSError. Elsewhere each code unit maps one to one, and units above U+00FF
 * become '?'.
 */
#include "envelope/ansi.h"

#include <climits>

#include "common/errors.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace stp {

#ifdef _WIN32

namespace {

// The Windows calls take int lengths, so anything longer throws EConvertError instead of wrapping
// to a wrong size.
int CheckedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX)) throw EConvertError(u"Text too long to convert");
  return static_cast<int>(n);
}

}  // namespace

std::string TextToAnsi(std::u16string_view text) {
  // Returning early keeps empty input away from the length check below, which treats 0 as a
  // failure.
  if (text.empty()) return {};
  // This cast relies on wchar_t being a 16-bit type, as it is on Windows.
  const wchar_t* src = reinterpret_cast<const wchar_t*>(text.data());
  const int srcLen = CheckedLength(text.size());
  const int n = ::WideCharToMultiByte(CP_ACP, 0, src, srcLen, nullptr, 0, nullptr, nullptr);
  if (n <= 0) throw EOSError(u"WideCharToMultiByte", ::GetLastError());
  std::string out(static_cast<std::size_t>(n), '\0');
  if (::WideCharToMultiByte(CP_ACP, 0, src, srcLen, out.data(), n, nullptr, nullptr) != n) {
    throw EOSError(u"WideCharToMultiByte", ::GetLastError());
  }
  return out;
}

std::u16string AnsiToText(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int srcLen = CheckedLength(bytes.size());
  const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), srcLen, nullptr, 0);
  if (n <= 0) throw EOSError(u"MultiByteToWideChar", ::GetLastError());
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (::MultiByteToWideChar(CP_ACP, 0, bytes.data(), srcLen, reinterpret_cast<wchar_t*>(out.data()),
                            n) != n) {
    throw EOSError(u"MultiByteToWideChar", ::GetLastError());
  }
  return out;
}

#else

std::string TextToAnsi(std::u16string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(text[i] <= 0xFF ? text[i] : u'?');
  }
  return out;
}

std::u16string AnsiToText(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  // The cast goes through unsigned char so that bytes 0x80 to 0xFF give U+0080 to U+00FF rather
  // than sign-extended values.
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

#endif

}  // namespace stp
