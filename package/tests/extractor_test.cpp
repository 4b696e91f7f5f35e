// The extractor against small packages: the edge cases of the layout and
// the file table, the order of errors against files written, the system
// folder rules, and the progress reports.
#include "package/extractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "common/errors.h"
#include "package/file_system.h"
#include "package/stream_inflater.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

using Files = std::map<std::string, std::string>;

// The most derived error class a call raised, or "" for none.
std::string ErrorKind(const std::function<void()>& f) {
  // The specific classes are tried before EError, so the first matching one is named. An exception
  // outside EError is not caught here and fails the test.
  try {
    f();
  } catch (const EUnsafePathError&) {
    return "EUnsafePathError";
  } catch (const EListError&) {
    return "EListError";
  } catch (const EConvertError&) {
    return "EConvertError";
  } catch (const EReadError&) {
    return "EReadError";
  } catch (const EDecompressionError&) {
    return "EDecompressionError";
  } catch (const EArithmeticError&) {
    return "EArithmeticError";
  } catch (const EFCreateError&) {
    return "EFCreateError";
  } catch (const EError& e) {
    return std::string("EError: ") + e.what();
  }
  return "";
}

// root/dest is the target folder, root/sys the system folder.
struct Outcome {
  std::vector<int> progress;
  Files files;  // everything under root, "dest/..." and "sys/..."
  std::string error;
};

// Each call gets its own scratch root. The before files are written under it, sys is made and used
// as the system folder, dest is passed as the target, and the whole tree is read back after the
// run, whether or not it raised.
Outcome Extract(const std::string& package, const Files& before = {}, bool withProgress = true,
                const std::u16string& key = u"") {
  ScratchFolder root;
  for (const auto& [name, content] : before) WriteFile(root.Path() / name, content);
  fs::create_directories(root.Path() / "sys");
  Outcome run;
  TExtractOptions options;
  options.SystemFolder = root.Folder("sys");
  TExtractProgressEvent progress;
  // Without progress the callback stays empty; the zero-total cases use this to show that a
  // percentage is only computed when there is a callback.
  if (withProgress) progress = [&](std::int32_t p) { run.progress.push_back(p); };
  TMemoryPackageSource source(package);
  run.error =
      ErrorKind([&] { ExtractSetupPackage(source, root.Folder("dest"), key, progress, options); });
  run.files = Tree(root.Path());
  return run;
}

// A hand-made package from (folder, name, stream, unpacked size) rows, for
// tables the writer would refuse to make.
struct RawRow {
  std::string folder, name, stream;
  std::string unpacked;         // as written in the table
  std::string compressed = "";  // as written; empty: the stream's length
  std::string extra = "";       // appended cells, with their commas
};

// Cells are joined with "," and rows with "|". The compressed cell defaults to the stream's
// length, and extra is appended as it stands, so a case can add a fifth cell. For example, {"",
// "a.txt", Zlib("x"), "1"} gives ",a.txt,9,1" for a 9-byte stream.
std::string RawRows(const std::vector<RawRow>& rows) {
  std::string streams, table;
  for (const RawRow& r : rows) {
    if (!table.empty()) table += "|";
    table += r.folder + "," + r.name + "," +
             (r.compressed.empty() ? std::to_string(r.stream.size()) : r.compressed) + "," +
             r.unpacked + r.extra;
    streams += r.stream;
  }
  return RawPackage(streams, FromUtf8(table));
}

const std::string kTail("\x0A\x14\x02", 3);

struct Case {
  const char* label;
  std::function<std::string()> package;
  Files before;
  Files after;
  std::vector<int> progress;
  std::string error;
  bool withProgress = true;
};

// Each case builds its package when run, extracts it into a fresh root, and compares the error
// class, the progress reports and the whole tree afterwards.
TEST(Extractor, EdgeCases) {
  // Seven bytes after one: the first file is 1 of 8, which is 12.5% and rounds half to even to 12,
  // then 100 after the second.
  const std::string seven = "1234567";
  const Case cases[] = {
      {"two files, nested folder; 1/8 rounds to even 12",
       [&] {
         return BuildPackage({{u"", u"a.txt", "x"}, {u"sub\\deep\\", u"b.txt", seven}});
       },
       {},
       {{"dest/a.txt", "x"}, {"dest/sub/deep/b.txt", seven}},
       {12, 100},
       ""},
      {"a header-only table unpacks nothing and reports nothing",
       [] { return RawPackage("", u"#n,1#"); },
       {},
       {},
       {},
       ""},
      {"a length not smaller than the package unpacks nothing",
       [&] { return "abcd" + Int32Le(11) + kTail; },
       {},
       {},
       {},
       ""},
      {"a length of zero gives the empty table and an index error",
       [&] { return Int32Le(0) + kTail; },
       {},
       {},
       {},
       "EListError"},
      {"a table text that does not decode gives an index error",
       [&] { return std::string("zz") + Int32Le(2) + kTail; },
       {},
       {},
       {},
       "EListError"},
      {"a table text beginning before offset 0 is a read error",
       [&] { return "ab" + Int32Le(5) + kTail; },
       {},
       {},
       {},
       "EReadError"},
      {"six bytes are too short for the length field",
       [&] { return std::string("\x0A\x14\x02\x0A\x14\x02", 6); },
       {},
       {},
       {},
       "EReadError"},
      {"a row of three cells fails before any file is written",
       [] { return RawPackage(Zlib("x"), u",a.txt,9,1|,b.txt,1"); },
       {},
       {},
       {},
       "EListError"},
      {"an unpacked size that is no integer fails before any file is written",
       [] {
         // Row 2's unpacked size fails to convert while nothing has been written yet, so every
         // unpacked size is parsed before the first file is created.
         return RawRows({{"", "a.txt", Zlib("x"), "1"}, {"", "b.txt", Zlib("y"), "one"}});
       },
       {},
       {},
       {},
       "EConvertError"},
      {"a compressed size that is no integer leaves its file created and empty",
       [] {
         // Row 2 has no stream and the compressed cell "3x". a.txt is complete and reported at 5
         // of 8 bytes, 62.5% rounding to even 62. b.txt is then created before its compressed size
         // fails to convert.
         return RawRows({{"", "a.txt", Zlib("12345"), "5"}, {"", "b.txt", "", "3", "3x"}});
       },
       {},
       {{"dest/a.txt", "12345"}, {"dest/b.txt", ""}},
       {62},
       "EConvertError"},
      {"a fifth cell that is no boolean fails at its row",
       [] {
         // The fifth cell is read when its row is reached: a.txt is written and reported at 1 of 2
         // bytes, 50, before b's "perhaps" fails.
         return RawRows(
             {{"", "a.txt", Zlib("1"), "1"}, {"", "b.txt", Zlib("2"), "1", "", ",perhaps"}});
       },
       {},
       {{"dest/a.txt", "1"}},
       {50},
       "EConvertError"},
      {"fewer package bytes than the compressed size is a read error",
       [] {
         // The compressed cell claims 5000 bytes that the package does not hold. The file is
         // created empty before the read fails, and no progress is reported.
         return RawRows({{"", "a.txt", "", "4", "5000"}});
       },
       {},
       {{"dest/a.txt", ""}},
       {},
       "EReadError"},
      {"damaged zlib data is a decompression error",
       [] {
         std::string s = Zlib(SampleBytes(100, 1));
         s[0] = 0x79;  // header check fails
         // The file exists but holds nothing, since inflate refuses the header before producing
         // any byte.
         return RawRows({{"", "a.txt", s, "100"}});
       },
       {},
       {{"dest/a.txt", ""}},
       {},
       "EDecompressionError"},
      {"a stream shorter than its file: read error, only inflated bytes written",
       [] {
         // Three bytes of zlib data are claimed as 10. The three inflated bytes are written, then
         // the stream's end short of 10 is a read error.
         return RawRows({{"", "a.txt", Zlib("abc"), "10"}});
       },
       {},
       {{"dest/a.txt", "abc"}},
       {},
       "EReadError"},
      {"compressed size 0: an empty file, no bytes consumed",
       [] {
         // The first row has compressed size 0 and consumes nothing, so f.txt's stream is found
         // right after. Its 0 of 4 bytes reports 0.
         return BuildPackage({{u"", u"e.txt", "", {}, true}, {u"", u"f.txt", "data"}});
       },
       {},
       {{"dest/e.txt", ""}, {"dest/f.txt", "data"}},
       {0, 100},
       ""},
      {"the stream of empty input: an empty file",
       [] {
         // Here e.txt has the stream of empty input. With an unpacked size of 0 that stream is not
         // inflated, so f.txt is still found after it.
         return BuildPackage({{u"", u"e.txt", ""}, {u"", u"f.txt", "data"}});
       },
       {},
       {{"dest/e.txt", ""}, {"dest/f.txt", "data"}},
       {0, 100},
       ""},
      {"a total of zero: the first file complete, then an arithmetic error",
       [] {
         // Both sizes are 0, so the total is 0. a.txt is created and completed, then computing its
         // percentage divides by zero and raises before b.txt.
         return RawRows({{"", "a.txt", Zlib(""), "0"}, {"", "b.txt", Zlib(""), "0"}});
       },
       {},
       {{"dest/a.txt", ""}},
       {},
       "EArithmeticError"},
      {"a total of zero without a progress callback unpacks everything",
       [] {
         // The same package without a callback never asks for a percentage, so both empty files
         // are made and no error is raised.
         return RawRows({{"", "a.txt", Zlib(""), "0"}, {"", "b.txt", Zlib(""), "0"}});
       },
       {},
       {{"dest/a.txt", ""}, {"dest/b.txt", ""}},
       {},
       "",
       false},
      {"an existing system file is kept and its stream stepped over",
       [] {
         // x.dll already exists in the system folder, so its row is skipped. Its 3 bytes still
         // count in the total and as done, so c.txt ends at 8 of 8, which is 100.
         return BuildPackage({{u"$System$\\", u"x.dll", "new"}, {u"", u"c.txt", "12345"}});
       },
       {{"sys/x.dll", "old"}},
       {{"sys/x.dll", "old"}, {"dest/c.txt", "12345"}},
       {100},
       ""},
      {"a skipped last row leaves the last report below 100",
       [] {
         // The folder "$System$" has nothing after its token, so x.dll still goes to the system
         // folder and is skipped there. c.txt reports 1 of 4 bytes, 25, and the skipped row adds
         // no report.
         return BuildPackage({{u"", u"c.txt", "1"}, {u"$System$", u"x.dll", "new"}});
       },
       {{"sys/x.dll", "old"}},
       {{"sys/x.dll", "old"}, {"dest/c.txt", "1"}},
       {25},
       ""},
      {"every row skipped: no report at all",
       [] {
         return BuildPackage({{u"$System$\\", u"x.dll", "new"}});
       },
       {{"sys/x.dll", "old"}},
       {{"sys/x.dll", "old"}},
       {},
       ""},
      {"a missing system file is written, into a new sub-folder too",
       [] {
         // "$SYSTEM$" matches because the text also holds "System" exactly, and the missing
         // System32 folder under sys is created.
         return BuildPackage(
             {{u"$System$\\", u"x.dll", "xx"}, {u"$SYSTEM$System32\\", u"y.sys", "yy"}});
       },
       {},
       {{"sys/x.dll", "xx"}, {"sys/System32/y.sys", "yy"}},
       {50, 100},
       ""},
      {"without \"System\" the $Third$ token applies, in any case",
       [] {
         // Neither text holds "System" exactly, so the token is "$Third$", matched here as
         // "$THIRD$" and "$third$".
         return BuildPackage({{u"$THIRD$\\", u"t.dll", "t"}, {u"$third$lib\\", u"u.dll", "u"}});
       },
       {},
       {{"sys/t.dll", "t"}, {"sys/lib/u.dll", "u"}},
       {50, 100},
       ""},
      {"a true fifth cell sends a \"$\" row to the target folder, overwriting",
       [] {
         // The true fifth cell -1 puts d.txt in the target folder rather than the system folder,
         // and the existing file there is replaced.
         return BuildPackage({{u"$System$\\", u"d.txt", "new", u"-1"}});
       },
       {{"dest/d.txt", "old"}},
       {{"dest/d.txt", "new"}},
       {100},
       ""},
      {"a false fifth cell changes nothing",
       [] {
         return BuildPackage({{u"sub\\", u"d.txt", "new", u"0"}});
       },
       {},
       {{"dest/sub/d.txt", "new"}},
       {100},
       ""},
      {"existing files outside the system folder are overwritten; the later row wins",
       [] {
         // Both rows name dest/a.txt. The first reports 5 of 11 bytes, which is 45; the second
         // overwrites it and reports 100.
         return BuildPackage({{u"", u"a.txt", "first"}, {u"", u"a.txt", "second"}});
       },
       {{"dest/a.txt", "old"}},
       {{"dest/a.txt", "second"}},
       {45, 100},
       ""},
      {"a negative compressed size is refused at its row",
       [] {
         // The compressed cell -4 is rejected when its row is reached, after a.txt has been
         // created.
         return RawRows({{"", "a.txt", "", "0", "-4"}});
       },
       {},
       {{"dest/a.txt", ""}},
       {},
       "EReadError"},
      {"compressed size 0 with an unpacked size above 0 is a read error",
       [] {
         // a.txt claims 5 bytes but has no stream bytes to read, so the run fails at that row and
         // b.txt is never reached.
         return RawRows({{"", "a.txt", "", "5", "0"}, {"", "b.txt", Zlib("b"), "1"}});
       },
       {},
       {{"dest/a.txt", ""}},
       {},
       "EReadError"},
      {"a length field of -1 gives the empty table and an index error",
       [&] {
         std::string p = BuildPackage({{u"", u"a.txt", "a"}});
         return p.replace(p.size() - 7, 4, Int32Le(-1));
       },
       {},
       {},
       {},
       "EListError"},
      {"a length field of INT32_MIN gives the empty table and an index error",
       [&] {
         std::string p = BuildPackage({{u"", u"a.txt", "a"}});
         return p.replace(p.size() - 7, 4, Int32Le(INT32_MIN));
       },
       {},
       {},
       {},
       "EListError"},
      {"a compressed size beyond the stream's end: the next row starts after it all",
       [] {
         // The compressed size includes five bytes after a's stream. a's inflation stops after its
         // 5 bytes, and b is read from after all of them.
         const std::string a = Zlib("first") + "PAD\x78\x9C";
         return RawRows({{"", "a.txt", a, "5"}, {"", "b.txt", Zlib("second"), "6"}});
       },
       {},
       {{"dest/a.txt", "first"}, {"dest/b.txt", "second"}},
       {45, 100},
       ""},
      {"a negative unpacked size is refused before anything is written",
       [] {
         // A negative unpacked size in row 2 stops the run before a.txt is written.
         return RawRows({{"", "a.txt", Zlib("1"), "1"}, {"", "b.txt", "", "-1", "0"}});
       },
       {},
       {},
       {},
       "EReadError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Files before = c.before;
    const Outcome run = Extract(c.package(), before, c.withProgress);
    EXPECT_EQ(run.error, c.error);
    EXPECT_EQ(run.progress, c.progress);
    Files expected = c.after;
    EXPECT_EQ(run.files, expected);
  }
}

TEST(Extractor, SystemTokenRulesFollowTheCaseSensitiveTest) {
  // "System" decides the token; "$system$" alone does not contain it, and
  // the "$Third$" replacement then leaves the text a path relative to the
  // current folder, which is refused.
  const char16_t* refused[] = {u"$system$\\",
                               u"$abc\\",
                               u"$",
                               u"$x$System$\\",
                               u"$System$\\$System$\\",
                               u"$Third$System\\",
                               u"$System$..\\",
                               u"$Third$\\..\\..\\"};
  // Each folder starts with "$" but breaks the token rule. The causes are the wrong case without
  // "System", no token at the start, the token twice, "System" choosing "$System$" for a text that
  // starts otherwise, or a rest that climbs.
  for (const char16_t* folder : refused) {
    SCOPED_TRACE(ToUtf8(folder));
    const std::string package = RawRows({{ToUtf8(folder), "x.dll", Zlib("x"), "1"}});
    const Outcome run = Extract(package);
    EXPECT_EQ(run.error, "EUnsafePathError");
    EXPECT_EQ(run.files, Files{});
  }
}

TEST(Extractor, ClimbingOrAbsolutePathsAreRefusedAtTheirRow) {
  struct Bad {
    std::string folder, name;
  };
  // Each pair fails containment in its folder or its name. The causes are climbing segments, a
  // leading separator, a colon, a UNC start, a segment of dots and spaces, or ".." itself.
  const Bad bad[] = {
      {"..\\", "x.txt"},        {"", "..\\x.txt"},   {"sub\\..\\..\\", "x.txt"},
      {"", "sub/../../x"},      {"/tmp\\", "x.txt"}, {"\\", "x.txt"},
      {"C:\\", "x.txt"},        {"", "C:x.txt"},     {"", "/etc/x"},
      {"\\\\server\\s\\", "x"}, {"... \\", "x.txt"}, {"", ".."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.folder + " | " + b.name);
    // A sound row first: it is written, the bad one stops the run.
    const std::string package =
        RawRows({{"", "ok.txt", Zlib("ok"), "2"}, {b.folder, b.name, Zlib("bad"), "3"}});
    const Outcome run = Extract(package);
    EXPECT_EQ(run.error, "EUnsafePathError");
    EXPECT_EQ(run.files, (Files{{"dest/ok.txt", "ok"}}));
  }
}

TEST(Extractor, NamesWithCommaAndBarComeBackUnescaped) {
  // The folder column is not converted: the writer refuses "," there.
  EXPECT_THROW(BuildPackage({{u"a,b|c\\", u"x.txt", "1"}}), EConvertError);
#ifdef _WIN32
  const std::u16string name = u"x,y,z.txt";  // Windows names cannot hold "|"
#else
  const std::u16string name = u"x,y|z.txt";
#endif
  const Outcome named = Extract(BuildPackage({{u"", name, "1"}}));
  EXPECT_EQ(named.error, "");
  EXPECT_EQ(named.files, (Files{{"dest/" + ToUtf8(name), "1"}}));
}

TEST(Extractor, WithoutASystemFolderASystemRowIsRefused) {
  ScratchFolder root;
  // With an empty SystemFolder a "$System$" row is refused: the first row is written and the
  // second raises.
  const std::string package = BuildPackage({{u"", u"a.txt", "a"}, {u"$System$\\", u"x.dll", "x"}});
  TMemoryPackageSource source(package);
  TExtractOptions options;
  options.SystemFolder = u"";
  EXPECT_THROW(ExtractSetupPackage(source, root.Folder("dest"), u"", nullptr, options),
               EUnsafePathError);
  EXPECT_EQ(Tree(root.Path()), (Files{{"dest/a.txt", "a"}}));
}

TEST(Extractor, KeyTextMustMatchTheEnvelope) {
  TPackOptions options = FixedPackOptions();
  options.KeyText = u"secret";
  const std::string package = BuildPackage({{u"", u"a.txt", "abc"}}, options);
  EXPECT_EQ(Extract(package, {}, true, u"secret").files, (Files{{"dest/a.txt", "abc"}}));
  const Outcome wrong = Extract(package, {}, true, u"");
  EXPECT_NE(wrong.error, "");
  EXPECT_EQ(wrong.files, Files{});
}

TEST(Extractor, TheFirstPassReportsEachRowItReaches) {
  struct Pass {
    const char* label;
    std::u16string table;
    std::vector<int> totalRows;  // what OnTotalRow saw
    int rowsReached;             // how often OnRow was called
  };
  // OnTotalRow sees the first pass over the rows and OnRow the second. A bad row found in the
  // first pass ends the run before OnRow is ever called, as with the short second row.
  const Pass passes[] = {
      {"sound", u",a.txt,8,0|,b.txt,8,0", {0, 1}, 2},
      {"second row short", u",a.txt,8,1|,b.txt,1|,c.txt,8,1", {0, 1}, 0},
      {"first unpacked size no integer", u",a.txt,8,x", {0}, 0},
  };
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.label);
    ScratchFolder root;
    const std::string package = RawPackage(Zlib("") + Zlib(""), p.table);
    TMemoryPackageSource source(package);
    std::vector<int> totalRows;
    int rowsReached = 0;
    TExtractOptions options;
    options.OnTotalRow = [&](int index) { totalRows.push_back(index); };
    options.OnRow = [&](int, std::u16string_view, std::u16string_view) { ++rowsReached; };
    try {
      ExtractSetupPackage(source, root.Folder("dest"), u"", nullptr, options);
    } catch (const EError&) {
    }
    EXPECT_EQ(totalRows, p.totalRows);
    EXPECT_EQ(rowsReached, p.rowsReached);
  }
}

TEST(Extractor, EachReportFollowsItsClosedCompleteFile) {
  ScratchFolder root;
  // The file spans more than three inflater chunks, so a report made before its last chunk had
  // been written and the file closed would read back a shorter file.
  const std::string big = SampleBytes(3 * TStreamInflater::kChunkBytes + 17, 5);
  const std::string package =
      BuildPackage({{u"", u"a.bin", big}, {u"s\\", u"b.bin", "bb"}, {u"", u"c.bin", "c"}});
  TMemoryPackageSource source(package);
  std::u16string current;
  std::vector<std::pair<std::string, int>> seen;
  TExtractOptions options;
  // OnRow records the row's folder and name before that file is unpacked, so each progress
  // callback knows which file to read back.
  options.OnRow = [&](int, std::u16string_view folder, std::u16string_view name) {
    current = std::u16string(folder) + std::u16string(name);
  };
  ExtractSetupPackage(
      source, root.Folder("dest"), u"",
      [&](std::int32_t p) {
        std::string rel = ToUtf8(current);
        // Folder texts use "\"; it is turned into "/" to build the path under dest on any
        // platform.
        std::replace(rel.begin(), rel.end(), '\\', '/');
        seen.emplace_back(ReadFile(root.Path() / "dest" / ToFsPath(FromUtf8(rel))), p);
      },
      options);
  // Three files of 786449, 2 and 1 bytes make a total of 786452; the first report, 786449 of
  // 786452, rounds to 100.
  const double total = big.size() + 3.0;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, big);
  EXPECT_EQ(seen[0].second, static_cast<int>(std::nearbyint(big.size() / total * 100)));
  EXPECT_EQ(seen[1].first, "bb");
  EXPECT_EQ(seen[2], (std::pair<std::string, int>("c", 100)));
}

TEST(Extractor, TargetFolderIsCreatedWithItsParentsAndGetsASeparator) {
  ScratchFolder root;
  const std::string package = BuildPackage({{u"", u"a.txt", "a"}});
  TMemoryPackageSource source(package);
  // No closing separator: one is added rather than gluing names to it.
  const std::u16string target = Text(root.Path() / "x" / "y" / "z");
  ExtractSetupPackage(source, target, u"", nullptr);
  EXPECT_EQ(Tree(root.Path()), (Files{{"x/y/z/a.txt", "a"}}));
}

TEST(Extractor, FileNameFormOpensThePackageItself) {
  ScratchFolder root;
  WriteFile(root.Path() / "p.stp", BuildPackage({{u"", u"a.txt", "a"}}));
  ExtractSetupPackage(Text(root.Path() / "p.stp"), root.Folder("dest"), u"", nullptr);
  EXPECT_EQ(ReadFile(root.Path() / "dest" / "a.txt"), "a");
  // A missing package fails to open before anything is written, after the
  // target folder has been made.
  EXPECT_THROW(ExtractSetupPackage(Text(root.Path() / "none.stp"), root.Folder("d2"), u"", nullptr),
               EFOpenError);
  EXPECT_TRUE(fs::is_directory(root.Path() / "d2"));
  EXPECT_TRUE(fs::is_empty(root.Path() / "d2"));
}

TEST(Extractor, ProgressPercentRoundsHalvesToEven) {
  struct P {
    std::int64_t done, total;
    int percent;
  };
  // The percent is done times 100 over total, rounded half to even. 1/8 is 12.5 giving 12, 3/8 is
  // 37.5 giving 38, 5/8 gives 62, 7/8 gives 88, and 3/200 is 1.5 giving 2. The INT32_MAX rows use
  // the largest sizes a package can state.
  const P cases[] = {{0, 5, 0},
                     {1, 8, 12},
                     {3, 8, 38},
                     {5, 8, 62},
                     {7, 8, 88},
                     {1, 200, 0},
                     {3, 200, 2},
                     {5, 5, 100},
                     {1, 3, 33},
                     {2, 3, 67},
                     {2147483647, 2147483647, 100},
                     {1, 2147483647, 0}};
  for (const P& p : cases) {
    EXPECT_EQ(ProgressPercent(p.done, p.total), p.percent) << p.done << "/" << p.total;
  }
  EXPECT_THROW(ProgressPercent(0, 0), EArithmeticError);
}

}  // namespace
}  // namespace stp::test
