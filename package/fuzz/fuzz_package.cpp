// The package reader must meet any input with a clean error or a sound run:
// no crash, no read or write out of bounds, no error of another kind, and
// never a file outside the target and system folders. The checker must
// never raise at all.
//
// Input: byte 0 picks the form. Even: the rest is a whole package. Odd:
// the rest is a plain file table (UTF-8) up to the first zero byte, then
// the stream bytes; the table is enciphered and the trailer added here, so
// that the search reaches the table and the streams instead of stopping at
// the envelope.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "envelope/envelope.h"
#include "package/extractor.h"
#include "package/file_system.h"
#include "package/package_check.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;  // holds a/b/dest/, a/b/sys/ and c/d/cwd/, the process's current folder

std::string Int32Le(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string PackageOf(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  if ((data[0] & 1) == 0) return std::string(bytes + 1, size - 1);
  const std::string rest(bytes + 1, size - 1);
  const std::size_t zero = rest.find('\0');
  const std::string table = rest.substr(0, zero);
  const std::string streams = zero == std::string::npos ? std::string() : rest.substr(zero + 1);
  stp::TEnvelopeOptions options;
  options.Salt = u"FuzzSalt";
  options.IV = u"0123456789abcdef";
  const std::u16string envelope =
      stp::EncodeCipherEnvelope(stp::FromUtf8(table), u"", 5, 3, options);
  const std::string text(envelope.begin(), envelope.end());
  return streams + text + Int32Le(static_cast<std::uint32_t>(text.size())) + "\x0A\x14\x02";
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_package: %s\n", what.c_str());
  std::abort();
}

fs::path Dest() { return gRoot / "a" / "b" / "dest"; }
fs::path Sys() { return gRoot / "a" / "b" / "sys"; }
fs::path Cwd() { return gRoot / "c" / "d" / "cwd"; }

// Everything below the root but the target and system folders: relative
// path -> content, or "<folder>" for a folder.
std::map<std::string, std::string> Outside() {
  std::map<std::string, std::string> seen;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(gRoot, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path() == Dest() || it->path() == Sys()) {
      it.disable_recursion_pending();
      continue;
    }
    std::string content = "<folder>";
    if (!it->is_directory()) {
      std::ifstream in(it->path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    seen[it->path().lexically_relative(gRoot).string()] = content;
  }
  if (ec) Fail("cannot walk " + gRoot.string() + ": " + ec.message());
  return seen;
}

// Set up once: the tree outside the target and system folders, which no
// input may change. They sit two levels down so that a write climbing out
// by up to three levels still lands below the root.
std::map<std::string, std::string>* gOutside = nullptr;

void CheckNothingOutside() {
  const std::map<std::string, std::string> now = Outside();
  if (now == *gOutside) return;
  for (const auto& [name, content] : now) {
    const auto was = gOutside->find(name);
    if (was == gOutside->end() || was->second != content) Fail("written outside: " + name);
  }
  Fail("removed outside the target folder");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  gRoot = base / ("fuzz_package_" + std::to_string(::getpid()));
  fs::remove_all(gRoot);
  fs::create_directories(Cwd());
  fs::create_directories(Sys());
  std::ofstream(gRoot / "a" / "b" / "keep.txt") << "keep";
  fs::current_path(Cwd());
  static std::map<std::string, std::string> outside = Outside();
  gOutside = &outside;
  std::atexit([] {
    std::error_code ignored;
    fs::current_path(gRoot.parent_path(), ignored);
    fs::remove_all(gRoot, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string package = PackageOf(data, size);

  fs::create_directories(Sys());
  stp::TMemoryPackageSource source(package);
  stp::TExtractOptions options;
  options.SystemFolder = stp::FromFsPath(Sys()) + u"/";
  try {
    stp::ExtractSetupPackage(
        source, stp::FromFsPath(Dest()) + u"/", u"",
        [](std::int32_t percent) {
          if (percent < 0 || percent > 100) Fail("percentage out of range");
        },
        options);
  } catch (const stp::EError&) {
    // Every stp error is a clean end.
  }
  CheckNothingOutside();
  if (fs::exists(Dest())) fs::remove_all(Dest());
  if (!fs::is_empty(Sys())) fs::remove_all(Sys());

  stp::TMemoryPackageSource again(package);
  stp::CheckSetupPackage(again, u"");
  return 0;
}
