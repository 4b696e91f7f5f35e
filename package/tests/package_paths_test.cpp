// Where rows may write: the containment test, the system-folder tokens and
// the creation of missing folders.
#include "package/package_paths.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

TEST(PackagePaths, ContainedPaths) {
  struct Case {
    std::u16string path;
    bool contained;
  };
  const Case cases[] = {
      {u"", true},
      {u"a.txt", true},
      {u"sub\\deep\\", true},
      {u"sub/deep/", true},
      {u"a..b\\c.", true},
      {u".\\x", true},
      {u"..a\\", true},
      {u"中文\\名字.txt", true},
      {u"..", false},
      {u"..\\", false},
      {u"a\\..\\b", false},
      {u"a/../b", false},
      {u"a\\...\\b", false},
      {u"a\\. .\\b", false},
      {u".. \\b", false},
      {u"\\a", false},
      {u"/a", false},
      {u"\\\\server\\share\\", false},
      {u"C:\\x", false},
      {u"C:x", false},
      {u"a\\b:stream", false},
      {std::u16string(u"a\0b", 3), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsContainedPath(c.path), c.contained) << ToUtf8(c.path);
  }
}

TEST(PackagePaths, SystemFolderRest) {
  struct Case {
    std::u16string folder;
    std::optional<std::u16string> rest;
  };
  const Case cases[] = {
      {u"$System$", u""},
      {u"$System$\\", u""},
      {u"$System$\\\\", u""},
      {u"$system$System\\", u"System\\"},  // contains "System"; token in any case
      {u"$SYSTEM$drivers\\System\\", u"drivers\\System\\"},
      {u"$Third$", u""},
      {u"$THIRD$\\lib\\", u"lib\\"},
      {u"$third$x\\", u"x\\"},
      {u"$system$\\", std::nullopt},  // no "System": $Third$ is the token
      {u"$SYSTEM$\\", std::nullopt},
      {u"$Third$System\\", std::nullopt},  // "System" chooses $System$, absent
      {u"$abc\\", std::nullopt},
      {u"$", std::nullopt},
      {u"x$System$", std::nullopt},
      {u"$x$System$\\", std::nullopt},  // token not at the start
      {u"$System$a\\$system$\\", std::nullopt},
      {u"$System$..\\", std::nullopt},
      {u"$Third$\\..\\x\\", std::nullopt},
      {u"$System$C:\\", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string_view> rest = SystemFolderRest(c.folder);
    ASSERT_EQ(rest.has_value(), c.rest.has_value()) << ToUtf8(c.folder);
    if (rest) {
      EXPECT_EQ(std::u16string(*rest), *c.rest) << ToUtf8(c.folder);
    }
  }
}

TEST(PackagePaths, EnsureFolderCreatesMissingParents) {
  ScratchFolder root;
  const std::u16string deep = root.Folder("a/b/c");
  EnsureFolder(deep);
  EXPECT_TRUE(fs::is_directory(root.Path() / "a" / "b" / "c"));
  EnsureFolder(deep);  // existing: nothing to do
#ifdef _WIN32
  // Windows takes both separators.
  EnsureFolder(Text(root.Path()) + u"/x\\y/");
  EXPECT_TRUE(fs::is_directory(root.Path() / "x" / "y"));
#endif
}

TEST(PackagePaths, EnsureFolderOfARelativePath) {
  // Shorter than three characters: nothing to do, whether it exists or not.
  EXPECT_NO_THROW(EnsureFolder(u"ab" + std::u16string(1, ScratchFolder::kSep)));
  EXPECT_FALSE(fs::exists("ab"));
  // Longer: its parent path is empty, which is an error.
  EXPECT_THROW(EnsureFolder(u"abc" + std::u16string(1, ScratchFolder::kSep)), EFCreateError);
  EXPECT_FALSE(fs::exists("abc"));
}

TEST(PackagePaths, EnsureFolderOfGreatDepthDoesNotRecurse) {
  ScratchFolder root;
  // Far deeper than any file system allows: creation fails quietly (the
  // file created in it would fail), but the walk must not exhaust the stack.
  // Below a file, so that nothing can be created at all.
  WriteFile(root.Path() / "f", "");
  std::u16string path = Text(root.Path() / "f");
#ifdef _WIN32
  // Windows takes paths of up to 32767 units, each looked up: longer
  // segments keep the number of lookups small.
  const std::u16string segment = u"\\dddddddddddddddddddddddddddddddddddddddd";
  const int depth = 5000;
#else
  const std::u16string segment = u"/d";
  const int depth = 200000;
#endif
  for (int i = 0; i < depth; ++i) path += segment;
  EXPECT_NO_THROW(EnsureFolder(path));
  EXPECT_EQ(Tree(root.Path()).size(), 1u);
}

}  // namespace
}  // namespace stp::test
