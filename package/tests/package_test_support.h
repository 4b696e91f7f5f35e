// Helpers of the package tests: scratch folders, whole-file reads, small
// packages made by the writer, and packages laid out byte by byte.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text.h"
#include "envelope/envelope.h"
#include "package/file_system.h"
#include "package/file_table.h"
#include "package/package_writer.h"

namespace stp::test {

namespace fs = std::filesystem;

inline std::u16string Text(const fs::path& p) { return FromFsPath(p); }

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto stamp =
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    FPath = fs::temp_directory_path() / ("stp_pkg_" + stamp + "_" + std::to_string(counter++));
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return FPath; }
  // The folder as the extractor takes it: ending with a separator.
  std::u16string Folder(const std::string& sub = {}) const {
    return Text(sub.empty() ? FPath : FPath / ToFsPath(FromUtf8(sub))) + std::u16string(1, kSep);
  }

#ifdef _WIN32
  static constexpr char16_t kSep = u'\\';
#else
  static constexpr char16_t kSep = u'/';
#endif

 private:
  fs::path FPath;
};

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Every file below root: relative path with "/" -> content.
inline std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      std::string name = ToUtf8(FromFsPath(e.path().lexically_relative(root)));
      std::replace(name.begin(), name.end(), '\\', '/');
      files[name] = ReadFile(e.path());
    }
  }
  return files;
}

// The zlib stream of bytes at the given level.
inline std::string Zlib(std::string_view bytes, int level = 9) {
  uLongf n = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(n, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &n,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                level) != Z_OK) {
    throw std::runtime_error("compress2");
  }
  out.resize(n);
  return out;
}

// Deterministic bytes that compress a little.
inline std::string SampleBytes(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(i % 7 == 0 ? (x >> 16) : 'a' + (x >> 24) % 4);
  }
  return s;
}

inline TEnvelopeOptions FixedEnvelope() {
  TEnvelopeOptions o;
  o.Salt = u"Pk9xQ2mZ";
  o.IV = u"0123456789abcdef";
  return o;
}

inline TPackOptions FixedPackOptions() {
  TPackOptions o;
  o.Envelope = FixedEnvelope();
  return o;
}

// One file of a package made in memory.
struct MemFile {
  std::u16string folder;
  std::u16string name;
  std::string content;
  std::optional<std::u16string> fifth = std::nullopt;
  bool omitEmptyStream = false;
};

inline std::string BuildPackage(const std::vector<MemFile>& files,
                                const TPackOptions& options = FixedPackOptions()) {
  std::vector<TPackEntry> entries;
  for (const MemFile& f : files) {
    entries.push_back(TPackEntry{f.folder, f.name, f.fifth, {}, f.content, f.omitEmptyStream});
  }
  TStringSink out;
  WriteSetupPackage(entries, out, options);
  return out.Bytes();
}

inline std::string Int32Le(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
          static_cast<char>(u >> 24)};
}

// The enciphered form of a plain table text, as the trailer stores it.
inline std::string TableTextOf(const std::u16string& plain, const std::u16string& key = u"") {
  const std::u16string envelope = EncodeCipherEnvelope(plain, key, 5, 3, FixedEnvelope());
  return std::string(envelope.begin(), envelope.end());
}

// A package laid out by hand: streams, table text, length field, tail.
inline std::string RawPackage(std::string_view streams, const std::u16string& plainTable,
                              std::string_view tail = std::string_view("\x0A\x14\x02", 3)) {
  const std::string table = TableTextOf(plainTable);
  return std::string(streams) + table + Int32Le(static_cast<std::int32_t>(table.size())) +
         std::string(tail);
}

}  // namespace stp::test
