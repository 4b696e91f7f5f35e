// The writer: its byte layout, reproducible output, every cipher and hash
// of the catalogue, the compression levels, what it refuses to write, and
// its two sources of entries (a folder scan and a list file).
#include <gtest/gtest.h>

#include "common/errors.h"
#include "envelope/catalogue.h"
#include "package/deflate_stream.h"
#include "package/extractor.h"
#include "package/pack_input.h"
#include "package/package_writer.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

using Files = std::map<std::string, std::string>;

// Extracts the package bytes from memory into a fresh scratch folder and returns that folder's
// tree as a map from relative path to contents, so tests can compare results instead of bytes.
Files ExtractAll(const std::string& package, const std::u16string& key = u"") {
  ScratchFolder root;
  TMemoryPackageSource source(package);
  ExtractSetupPackage(source, root.Folder(), key, nullptr);
  return Tree(root.Path());
}

// Windows file names cannot hold "|".
#ifdef _WIN32
const std::u16string kOddName = u"f,1.txt";
#else
// Holds ',' and, except on Windows, '|', which the table text must escape.
const std::u16string kOddName = u"f,1|2";
#endif

// One IV character per block byte; none for RC4.
std::u16string IvFor(int cipher) {
  // The block size is in bits and one character stands for each byte: a 64-bit block gives
  // "01234567", and a 128-bit block gives all sixteen characters. A cipher that is not a
  // TBlockCipher gets an empty IV.
  const std::unique_ptr<TCipher> c = CreateCipher(cipher);
  const auto* block = dynamic_cast<const TBlockCipher*>(c.get());
  return std::u16string(u"0123456789abcdef").substr(0, block ? block->GetBlockSize() / 8 : 0);
}

TEST(Writer, LayoutIsStreamsTableLengthTail) {
  const std::string a = SampleBytes(1000, 1), b = "bee";
  const std::string package = BuildPackage({{u"", u"a", a}, {u"s\\", u"b", b}});
  const std::string za = Zlib(a), zb = Zlib(b);
  // zlib's own compress2 at level 9 gives the same streams.
  ASSERT_EQ(package.substr(0, za.size() + zb.size()), za + zb);
  ASSERT_EQ(package.substr(package.size() - 3), std::string("\x0A\x14\x02", 3));
  TMemoryPackageSource source(package);
  const TPackageTrailer t = ReadTrailer(source);
  EXPECT_EQ(t.TailBytes, 3);
  // The table text begins right after the last stream; a length field and then the three-byte tail
  // follow it.
  EXPECT_EQ(t.TableTextOffset(), static_cast<std::int64_t>(za.size() + zb.size()));
  const std::string text = ReadTableText(source, t);
  // The enciphered table text uses only printable ASCII without the space.
  for (char c : text) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
  // Decoded, each row is FOLDER,NAME,STORED SIZE,UNPACKED SIZE, and rows are joined by '|'.
  EXPECT_EQ(DecodeTableText(text, u""),
            u",a," + IntToText(za.size()) + u",1000|s\\,b," + IntToText(zb.size()) + u",3");
}

TEST(Writer, SameInputAndOptionsGiveTheSameBytes) {
  const std::vector<MemFile> files = {{u"", u"a", "aaa"}, {u"x\\", u"b", SampleBytes(5000, 2)}};
  EXPECT_EQ(BuildPackage(files), BuildPackage(files));
  TPackOptions other = FixedPackOptions();
  // Changing only the salt must change the output bytes.
  other.Envelope.Salt = u"Qr7tY2pL";
  EXPECT_NE(BuildPackage(files), BuildPackage(files, other));
  // Without a fixed salt and IV the envelope differs from run to run, and
  // still reads back.
  TPackOptions random;
  // With default options the bytes vary from run to run, so the extracted trees are compared
  // instead.
  EXPECT_EQ(ExtractAll(BuildPackage(files, random)), ExtractAll(BuildPackage(files)));
}

TEST(Writer, EveryCipherAndHashReadsBack) {
  for (int cipher = 0; cipher < kCipherCount; ++cipher) {
    for (int hash = 0; hash < kHashCount; ++hash) {
      SCOPED_TRACE(std::string(CipherName(cipher)) + "/" + HashName(hash));
      TPackOptions options = FixedPackOptions();
      options.CipherIndex = cipher;
      options.HashIndex = hash;
      // The IV length must match the cipher's block, or the pack would be refused.
      options.Envelope.IV = IvFor(cipher);
      EXPECT_EQ(ExtractAll(BuildPackage({{u"d\\", kOddName, "content"}}, options)),
                (Files{{"d/" + ToUtf8(kOddName), "content"}}));
    }
  }
}

TEST(Writer, EveryLevelGivesAZlibStreamThatReadsBack) {
  const std::string data = SampleBytes(200000, 3);
  std::size_t level9 = 0;
  for (int level = 0; level <= MaxCompressionLevel(); ++level) {
    SCOPED_TRACE(level);
    TPackOptions options = FixedPackOptions();
    options.Level = level;
    const std::string package = BuildPackage({{u"", u"f", data}}, options);
    // The package starts with the first file's zlib stream, whose first header byte is 0x78
    // (deflate with a 32 KiB window).
    EXPECT_EQ(package[0], '\x78');
    EXPECT_EQ(ExtractAll(package), (Files{{"f", data}}));
    if (level == 9) level9 = package.size();
    // Levels run upward, so level9 is already set when level 12 is reached; that level is only
    // reached when MaxCompressionLevel allows it.
    if (level == 12) {
      EXPECT_LE(package.size(), level9);
    }
  }
  TPackOptions bad = FixedPackOptions();
  bad.Level = MaxCompressionLevel() + 1;
  // One level past the maximum is refused with EConvertError.
  EXPECT_THROW(BuildPackage({{u"", u"f", data}}, bad), EConvertError);
}

TEST(Writer, RefusesWhatTheExtractorWouldRefuseOrMisread) {
  struct Case {
    const char* label;
    MemFile file;
    std::string error;
  };
  const Case cases[] = {
      {"climbing folder", {u"..\\", u"a", "x"}, "EUnsafePathError"},
      {"climbing name", {u"", u"..\\a", "x"}, "EUnsafePathError"},
      {"absolute folder", {u"\\x\\", u"a", "x"}, "EUnsafePathError"},
      {"drive name", {u"", u"C:a", "x"}, "EUnsafePathError"},
      {"lower-case $system$", {u"$system$\\", u"a", "x"}, "EUnsafePathError"},
      {"$ without token", {u"$abc\\", u"a", "x"}, "EUnsafePathError"},
      {"comma in the folder", {u"a,b\\", u"a", "x"}, "EConvertError"},
      {"bar in the folder", {u"a|b\\", u"a", "x"}, "EConvertError"},
      {"control character in the name", {u"", u"a\tb", "x"}, "EConvertError"},
      {"empty name", {u"", u"", "x"}, "EConvertError"},
      {"fifth cell not a boolean", {u"", u"a", "x", u"yes"}, "EConvertError"},
      {"fifth cell with a comma", {u"", u"a", "x", u"1,2"}, "EConvertError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    try {
      // Each bad entry follows a valid one. If nothing is thrown, error stays empty and the
      // comparison fails; any other exception type escapes and fails the test.
      BuildPackage({{u"", u"ok", "ok"}, c.file});
    } catch (const EUnsafePathError&) {
      error = "EUnsafePathError";
    } catch (const EConvertError&) {
      error = "EConvertError";
    }
    EXPECT_EQ(error, c.error);
  }
  // Files holding no bytes at all: the extractor's percentage would divide
  // by zero.
  EXPECT_THROW(BuildPackage({{u"", u"e", ""}}), EWriteError);
  EXPECT_THROW(BuildPackage({}), EWriteError);
}

TEST(Writer, FileOutputIsRemovedWhenWritingFails) {
  ScratchFolder root;
  WriteFile(root.Path() / "in" / "a", "a");
  std::vector<TPackEntry> entries(2);
  entries[0].Name = u"a";
  entries[0].SourceFile = Text(root.Path() / "in" / "a");
  entries[1].Name = u"b";
  entries[1].SourceFile = Text(root.Path() / "in" / "missing");
  const std::u16string out = Text(root.Path() / "out.stp");
  // The second entry's source is missing, so opening it fails after writing has begun.
  EXPECT_THROW(WriteSetupPackageFile(entries, out, FixedPackOptions()), EFOpenError);
  // The partly written package must not remain.
  EXPECT_FALSE(fs::exists(root.Path() / "out.stp"));
}

TEST(PackInput, FolderScanIsSortedByFolderThenName) {
  ScratchFolder root;
  for (const char* f : {"b.txt", "a.txt", "z/y/1", "z/0", "m/x", "A"}) {
    WriteFile(root.Path() / "src" / ToFsPath(FromUtf8(f)), f);
  }
  // An empty folder gives no entry, and the output file passed as the second argument is left out
  // of the scan.
  fs::create_directories(root.Path() / "src" / "empty");
  WriteFile(root.Path() / "src" / "out.stp", "old package");
  const std::vector<TPackEntry> entries =
      ScanSourceFolder(Text(root.Path() / "src"), Text(root.Path() / "src" / "out.stp"));
  std::vector<std::u16string> seen;
  for (const TPackEntry& e : entries) seen.push_back(e.Folder + u"|" + e.Name);
  // Sorting puts the root folder first and compares by code unit, so "A" comes before "a.txt".
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"|A", u"|a.txt", u"|b.txt", u"m\\|x", u"z\\|0",
                                               u"z\\y\\|1"}));
  // The scan keeps the real path of each source file.
  EXPECT_EQ(ReadFile(ToFsPath(entries[5].SourceFile)), "z/y/1");
  EXPECT_THROW(ScanSourceFolder(Text(root.Path() / "none")), EFOpenError);
}

TEST(PackInput, FolderScanRefusesTopLevelFoldersBeginningWithDollar) {
  // They would become system-folder entries, or folder texts nothing reads.
  for (const char* folder : {"$System$", "$Third$", "$SYSTEM$", "$other"}) {
    SCOPED_TRACE(folder);
    ScratchFolder root;
    WriteFile(root.Path() / "src" / "a.txt", "a");
    WriteFile(root.Path() / "src" / folder / "x.dll", "x");
    try {
      ScanSourceFolder(Text(root.Path() / "src"));
      ADD_FAILURE() << "not refused";
    } catch (const EUnsafePathError& e) {
      // The message names the folder and points to --list instead.
      EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("--list"), std::string::npos) << e.what();
    }
  }
  // Deeper down, or as a file name, "$" is an ordinary character: the
  // folder text does not begin with it.
  ScratchFolder root;
  WriteFile(root.Path() / "src" / "sub" / "$System$" / "x.dll", "x");
  WriteFile(root.Path() / "src" / "$f.txt", "f");
  std::vector<std::u16string> seen;
  for (const TPackEntry& e : ScanSourceFolder(Text(root.Path() / "src"))) {
    seen.push_back(e.Folder + u"|" + e.Name);
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"|$f.txt", u"sub\\$System$\\|x.dll"}));
}

TEST(PackInput, ListFileSystemRowsReadBackIntoTheirFolders) {
  ScratchFolder root;
  for (const char* f : {"x.sys", "y.dll", "z.dll", "w.dll", "v.txt"}) {
    WriteFile(root.Path() / "in" / f, f);
  }
  // No closing "\" after a sub-folder of the system folder; an empty fifth
  // cell (a TAB after NAME) reads as false.
  WriteFile(root.Path() / "list.txt",
            "x.sys\t$System$\\drivers\n"
            "y.dll\t$System$\n"
            "z.dll\t$Third$/lib/deep\n"
            "w.dll\t$System$\\\tw.dll\t\n"
            "v.txt\tdocs\tv.txt\t\n");
  const std::vector<TPackEntry> entries =
      ReadPackList(Text(root.Path() / "list.txt"), Text(root.Path() / "in"));
  std::vector<std::u16string> folders;
  for (const TPackEntry& e : entries) folders.push_back(e.Folder);
  // A system sub-folder gains a closing "\" and '/' becomes "\", but the bare "$System$" stays as
  // written; an ordinary folder such as "docs" gains its "\".
  EXPECT_EQ(folders,
            (std::vector<std::u16string>{u"$System$\\drivers\\", u"$System$",
                                         u"$Third$\\lib\\deep\\", u"$System$\\", u"docs\\"}));

  TStringSink out;
  WriteSetupPackage(entries, out, FixedPackOptions());
  ScratchFolder target;
  fs::create_directories(target.Path() / "sys");
  TMemoryPackageSource source(out.Bytes());
  TExtractOptions options;
  // With only SystemFolder set, the $Third$ row also lands under sys, as the expected tree shows.
  options.SystemFolder = Text(target.Path() / "sys");  // no closing separator
  ExtractSetupPackage(source, target.Folder("dest"), u"", nullptr, options);
  EXPECT_EQ(Tree(target.Path()), (Files{{"dest/docs/v.txt", "v.txt"},
                                        {"sys/drivers/x.sys", "x.sys"},
                                        {"sys/lib/deep/z.dll", "z.dll"},
                                        {"sys/w.dll", "w.dll"},
                                        {"sys/y.dll", "y.dll"}}));
}

TEST(Writer, AnEmptyFifthCellIsFalseAndLeftOut) {
  const std::string package = BuildPackage({{u"$System$\\", u"s.dll", "s", u""}});
  TMemoryPackageSource source(package);
  const TPackageTrailer t = ReadTrailer(source);
  // Only four cells remain, ending with the unpacked size 1 of "s".
  EXPECT_EQ(DecodeTableText(ReadTableText(source, t), u""),
            u"$System$\\,s.dll," + IntToText(Zlib("s").size()) + u",1");
}

TEST(PackInput, ListFileLines) {
  ScratchFolder root;
  // A BOM, a '#' comment, CRLF endings and a blank line are all accepted and produce no entries.
  WriteFile(root.Path() / "list.txt",
            "\xEF\xBB\xBF# comment\r\n"
            "bin/app.exe\t\r\n"
            "\n"
            "lib/x.dll\t$System$\\\n"
            "data/a.png\tres/img\tpicture,1.png\n"
            "readme.txt\t$System$\\\t\t-1\n");
  const std::vector<TPackEntry> entries =
      ReadPackList(Text(root.Path() / "list.txt"), Text(root.Path()));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Folder, u"");
  EXPECT_EQ(entries[0].Name, u"app.exe");
  // A relative source path is resolved against the base folder passed as the second argument.
  EXPECT_EQ(fs::path(ToFsPath(entries[0].SourceFile)), root.Path() / "bin/app.exe");
  EXPECT_EQ(entries[1].Folder, u"$System$\\");
  EXPECT_EQ(entries[2].Folder, u"res\\img\\");
  // An explicit name cell may hold a comma.
  EXPECT_EQ(entries[2].Name, u"picture,1.png");
  EXPECT_FALSE(entries[2].Fifth.has_value());
  // An empty name cell keeps the source file's own name.
  EXPECT_EQ(entries[3].Name, u"readme.txt");
  EXPECT_EQ(entries[3].Fifth, std::optional<std::u16string>(u"-1"));

  for (const char* bad : {"only-source\n", "a\tb\tc\td\te\n", "\tfolder\n"}) {
    WriteFile(root.Path() / "bad.txt", std::string("# first\n") + bad);
    try {
      ReadPackList(Text(root.Path() / "bad.txt"), Text(root.Path()));
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace stp::test
