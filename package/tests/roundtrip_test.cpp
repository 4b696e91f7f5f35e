// Packing a tree and extracting it gives the same files, byte for byte:
// nested folders, Chinese names, names with "," and "|", empty files in
// both forms, and a file of several megabytes.
#include <gtest/gtest.h>

#include "package/extractor.h"
#include "package/pack_input.h"
#include "package/package_check.h"
#include "package/package_writer.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

using Files = std::map<std::string, std::string>;

Files SampleTree() {
  Files files = {
      {"Tavorin.exe", SampleBytes(300000, 1)},
      {"帮助/说明.txt", "青禾绘板 帮助\r\n"},
      {"帮助/图片/图标 1.png", SampleBytes(4096, 2)},
      {"a,b.txt", "comma"},
      {"deep/er/still/deeper/x.dat", SampleBytes(77, 3)},
      {"empty.txt", ""},
      {"空/空文件", ""},
      {"big/large.bin", SampleBytes(5 * 1024 * 1024 + 123, 4)},
  };
#ifndef _WIN32
  files["bar|name.txt"] = "bar";  // Windows names cannot hold "|"
#endif
  return files;
}

void MakeTree(const fs::path& root, const Files& files) {
  for (const auto& [name, content] : files) WriteFile(root / ToFsPath(FromUtf8(name)), content);
}

TEST(RoundTrip, PackedFolderExtractsByteIdentical) {
  ScratchFolder root;
  const Files files = SampleTree();
  MakeTree(root.Path() / "src", files);
  const std::u16string package = Text(root.Path() / "p.stp");
  WriteSetupPackageFile(ScanSourceFolder(Text(root.Path() / "src")), package, FixedPackOptions());

  // The package is not shared while open: checked, then closed.
  EXPECT_EQ(CheckSetupPackage(*OpenFileSource(package), u""), u"");

  std::vector<int> progress;
  ExtractSetupPackage(package, root.Folder("dest"), u"",
                      [&](std::int32_t p) { progress.push_back(p); });
  EXPECT_EQ(Tree(root.Path() / "dest"), files);
  ASSERT_EQ(progress.size(), files.size());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);
}

TEST(RoundTrip, EmptyFilesInBothForms) {
  ScratchFolder root;
  MakeTree(root.Path() / "src", {{"a.bin", SampleBytes(70000, 5)}, {"e1", ""}, {"e2", ""}});
  std::vector<TPackEntry> entries;
  for (const char* name : {"a.bin", "e1", "e2"}) {
    TPackEntry e;
    e.Name = FromUtf8(name);
    e.Folder = u"sub\\";
    e.SourceFile = Text(root.Path() / "src" / name);
    entries.push_back(e);
  }
  entries[2].OmitEmptyStream = true;
  const std::u16string package = Text(root.Path() / "p.stp");
  WriteSetupPackageFile(entries, package, FixedPackOptions());
  // The empty stream is eight bytes (header and Adler-32 around an empty
  // final block); the omitted one is nothing.
  const std::unique_ptr<TPackageSource> source = OpenFileSource(package);
  const TPackageTrailer trailer = ReadTrailer(*source);
  const std::u16string plain = DecodeTableText(ReadTableText(*source, trailer), u"");
  EXPECT_NE(plain.find(u"sub\\,e1,8,0|sub\\,e2,0,0"), std::u16string::npos) << ToUtf8(plain);
  EXPECT_EQ(CheckSetupPackage(*source, u""), u"");

  ExtractSetupPackage(*source, root.Folder("dest"), u"", nullptr);
  EXPECT_EQ(Tree(root.Path() / "dest"),
            (Files{{"sub/a.bin", SampleBytes(70000, 5)}, {"sub/e1", ""}, {"sub/e2", ""}}));
}

}  // namespace
}  // namespace stp::test
