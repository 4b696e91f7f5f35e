/*
 * Builds EOSError messages from Win32 and COM failure codes: the call name, the quoted path when
 * one is given, the code, then the system's text for that code if there is any. ThrowLastError
 * passes GetLastError() on to ThrowWin32Error, which prints the code in decimal. ThrowIfFailed
 * prints eight hex digits instead and returns any code that is not a failure.
 */
#include "shellutil/win_owned.h"

#include <cstdint>

#include "common/errors.h"
#include "common/text.h"

namespace stp {

std::u16string SystemErrorText(unsigned long Code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and writes its address through the cast
  // pointer, which is why LocalFree follows. IGNORE_INSERTS leaves placeholders like %1 unfilled.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, Code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text = length ? FromWide(buffer, length) : std::u16string();
  if (buffer) ::LocalFree(buffer);
  // The system's texts end in a line break and may carry trailing spaces, so the message ends at
  // the text itself.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.pop_back();
  }
  return text;
}

void ThrowWin32Error(unsigned long Code, std::u16string_view What, std::u16string_view Path) {
  std::u16string message(What);
  message += u" failed";
  if (!Path.empty()) {
    message += u" for \"";
    message += Path;
    message += u"\"";
  }
  message += u" (";
  // Widening keeps large codes positive: 0x80004002 prints as 2147500034, not as a negative
  // number.
  message += IntToText(static_cast<std::int64_t>(Code));
  message += u")";
  const std::u16string detail = SystemErrorText(Code);
  if (!detail.empty()) message += u": " + detail;
  throw EOSError(std::move(message), Code);
}

void ThrowLastError(std::u16string_view What, std::u16string_view Path) {
  ThrowWin32Error(::GetLastError(), What, Path);
}

HRESULT ThrowIfFailed(HRESULT hr, std::u16string_view What) {
  if (FAILED(hr)) {
    // HRESULTs read best in hex; the code keeps the full value.
    const auto value = static_cast<std::uint32_t>(hr);
    std::u16string message(What);
    message += u" failed (0x";
    // Each step takes one nibble, highest first, so leading zeros stay: 0x80004002 gives
    // "80004002".
    for (int shift = 28; shift >= 0; shift -= 4)
      message += u"0123456789ABCDEF"[(value >> shift) & 0xF];
    message += u")";
    const std::u16string detail = SystemErrorText(static_cast<unsigned long>(hr));
    // When no text is found for the code, the message ends at the closing parenthesis.
    if (!detail.empty()) message += u": " + detail;
    throw EOSError(std::move(message), static_cast<unsigned long>(hr));
  }
  return hr;
}

}  // namespace stp
