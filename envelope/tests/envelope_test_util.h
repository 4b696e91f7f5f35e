// Small helpers of the envelope tests: hex, files and seeded random data.
#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace stp::test {

// Writes two lower-case digits per byte, high nibble first, so byte 0xA5 becomes "a5"; a count of
// zero gives an empty string.
inline std::string Hex(const std::uint8_t* p, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}
inline std::string Hex(const std::vector<std::uint8_t>& v) { return Hex(v.data(), v.size()); }

// Accepts digits in either case and throws std::invalid_argument on an odd length or any other
// character; an empty string gives an empty vector.
inline std::vector<std::uint8_t> FromHex(const std::string& s) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("bad hex digit");
  };
  if (s.size() % 2) throw std::invalid_argument("odd hex length");
  std::vector<std::uint8_t> v(s.size() / 2);
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = static_cast<std::uint8_t>(nibble(s[2 * i]) << 4 | nibble(s[2 * i + 1]));
  }
  return v;
}

// Binary mode keeps every byte, including any "\r" line endings; a file that cannot be opened
// throws std::runtime_error.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// STP_SOURCE_DIR must be defined by the build, so the path does not depend on the working
// directory.
inline std::string VectorPath(const std::string& name) {
  return std::string(STP_SOURCE_DIR) + "/envelope/tests/vectors/" + name;
}

// Each byte is the low 8 bits of one generator output, so the same seed and call order give the
// same bytes.
inline std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

}  // namespace stp::test
