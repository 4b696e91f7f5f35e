// The Base64 decoder never writes more than (count / 4) * 3 bytes, whatever
// the characters, and the text form never reads or writes out of bounds.
// The output buffer is exactly that size, so AddressSanitizer catches any
// byte beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "envelope/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t capacity = size / 4 * 3;
  auto out = std::make_unique<std::uint8_t[]>(capacity);
  const std::size_t n = stp::DecodeBase64(reinterpret_cast<const char*>(data), size, out.get());
  if (n > capacity) std::abort();

  // Text form: the bytes as UTF-16 code units in pairs. Without an ANSI code
  // page each becomes one 8-bit character.
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const std::u16string decoded = stp::DecodeBase64Text(text);
  if (decoded.size() > text.size() / 4 * 3 / 2) std::abort();

  // Whatever was decoded encodes to standard Base64 and decodes back.
  const std::string again = stp::EncodeBase64(out.get(), n);
  auto back = std::make_unique<std::uint8_t[]>(again.size() / 4 * 3 + 1);
  if (stp::DecodeBase64(again.data(), again.size(), back.get()) != n) std::abort();
  for (std::size_t i = 0; i < n; ++i) {
    if (back[i] != out[i]) std::abort();
  }
  return 0;
}
