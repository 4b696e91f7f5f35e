// Damaged packages: truncated anywhere, a byte flipped anywhere, bad length
// fields, and file tables changed character by character. Each gives a
// clean error or a sound run, never a crash, never a file outside the
// target and system folders, never one in the current folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "package/extractor.h"
#include "package/package_check.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

// Everything below root but the subtrees skipped: relative path -> content,
// or "<folder>" for a folder, so that an empty folder made outside shows.
std::map<std::string, std::string> Snapshot(const fs::path& root,
                                            const std::vector<fs::path>& skipped) {
  std::map<std::string, std::string> seen;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (std::find(skipped.begin(), skipped.end(), it->path()) != skipped.end()) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = ToUtf8(FromFsPath(it->path().lexically_relative(root)));
    seen[name] = it->is_directory() ? std::string("<folder>") : ReadFile(it->path());
  }
  return seen;
}

// The target and system folders and the current folder sit two levels
// below the scratch root, so that a write climbing out of any of them by up
// to three levels still lands below the root, where it shows.
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = fs::current_path();
    fs::create_directories(Cwd());
    fs::create_directories(Sys());
    WriteFile(FRoot.Path() / "a" / "b" / "keep.txt", "keep");
    fs::current_path(Cwd());
  }
  void TearDown() override { fs::current_path(FSaved); }

  fs::path Dest() const { return FRoot.Path() / "a" / "b" / "dest"; }
  fs::path Sys() const { return FRoot.Path() / "a" / "b" / "sys"; }
  fs::path Cwd() const { return FRoot.Path() / "c" / "d" / "cwd"; }

  // Extracts and checks the package; returns whether extraction raised.
  bool TryExtract(const std::string& package) {
    fs::remove_all(Dest());
    fs::remove_all(Sys());
    fs::create_directories(Sys());
    const auto before = Snapshot(FRoot.Path(), {Dest(), Sys()});
    TMemoryPackageSource source(package);
    TExtractOptions options;
    options.SystemFolder = Text(Sys()) + std::u16string(1, ScratchFolder::kSep);
    bool raised = false;
    try {
      ExtractSetupPackage(
          source, Text(Dest()) + std::u16string(1, ScratchFolder::kSep), u"", [](std::int32_t) {},
          options);
    } catch (const EError&) {
      raised = true;
    }
    // Only stp errors may leave the extractor (anything else fails the
    // test as an uncaught exception). Nothing outside the target and
    // system folders changed, the current folder included.
    EXPECT_EQ(Snapshot(FRoot.Path(), {Dest(), Sys()}), before);
    // The checker never raises either.
    TMemoryPackageSource again(package);
    CheckSetupPackage(again, u"");
    return raised;
  }

  ScratchFolder FRoot;
  fs::path FSaved;
};

std::string SmallPackage() {
  return BuildPackage({{u"", u"a.txt", "alpha alpha alpha"},
                       {u"sub\\", u"b.bin", SampleBytes(300, 9)},
                       {u"$System$\\", u"s.dll", "sys"},
                       {u"", u"e", ""}});
}

TEST_F(DamageTest, SoundPackageExtracts) { EXPECT_FALSE(TryExtract(SmallPackage())); }

TEST_F(DamageTest, TruncatedAnywhere) {
  const std::string package = SmallPackage();
  for (std::size_t n = 0; n < package.size(); ++n) {
    SCOPED_TRACE(n);
    // Cut short, the tail is read from other bytes: either an error, or a
    // length not smaller than the package, which unpacks nothing.
    if (!TryExtract(package.substr(0, n))) {
      EXPECT_TRUE(Tree(Dest()).empty());
    }
  }
}

TEST_F(DamageTest, AnyByteFlipped) {
  const std::string package = SmallPackage();
  for (std::size_t i = 0; i < package.size(); ++i) {
    for (unsigned char mask : {0x01, 0xFF}) {
      SCOPED_TRACE(std::to_string(i) + "^" + std::to_string(mask));
      std::string damaged = package;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      TryExtract(damaged);
    }
  }
}

TEST_F(DamageTest, BadLengthFields) {
  const std::string package = SmallPackage();
  const std::size_t field = package.size() - 7;
  std::int32_t stored = 0;
  std::memcpy(&stored, package.data() + field, 4);
  const std::int32_t n = static_cast<std::int32_t>(package.size());
  for (std::int32_t length :
       {INT32_MIN, -1, 0, 1, stored - 1, stored + 1, n - 8, n - 7, n - 1, n, n + 1, INT32_MAX}) {
    SCOPED_TRACE(length);
    std::string damaged = package;
    damaged.replace(field, 4, Int32Le(length));
    const bool raised = TryExtract(damaged);
    // Not smaller than the package: nothing to unpack, and no error.
    if (length >= n) {
      EXPECT_FALSE(raised);
    }
  }
}

TEST_F(DamageTest, ClimbingRowsAreRefusedAndTouchNothing) {
  for (const char* folder : {"..\\", "..\\..\\", "sub\\..\\..\\..\\", "$System$\\..\\..\\"}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(TryExtract(RawPackage(Zlib("x"), FromUtf8(std::string(folder) + ",x.txt,9,1"))));
  }
}

TEST_F(DamageTest, FileTableChangedCharacterByCharacter) {
  const std::u16string plain = u",a.txt,25,17|sub\\,b.bin,10,300|$System$\\,s.dll,11,3|..\\,c,9,1";
  const std::string streams = Zlib("alpha alpha alpha") + Zlib(SampleBytes(300, 9));
  const char16_t replacements[] = {u'9', u'-', u',', u'|', u'.', u'\\', u'$', u':', 0x1A};
  for (std::size_t i = 0; i < plain.size(); ++i) {
    for (char16_t r : replacements) {
      std::u16string changed = plain;
      changed[i] = r;
      SCOPED_TRACE(ToUtf8(changed));
      TryExtract(RawPackage(streams, changed));
    }
  }
}

}  // namespace
}  // namespace stp::test
