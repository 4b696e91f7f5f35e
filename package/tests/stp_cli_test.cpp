// The package commands of stp as a user runs them: exit codes, the one
// "stp: ..." line on failure, output formats, and pack -> extract giving
// the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "package/deflate_stream.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

using Files = std::map<std::string, std::string>;

// Outcome of one stp run: code is the exit status, or -1 when the process did not exit normally
// (for example, it was killed by a signal); out and err hold everything written to standard output
// and standard error.
struct Result {
  int code = -1;
  std::string out, err;
};

// Quotes one word for the POSIX shell: the text goes inside single quotes, and each single quote
// inside it becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class StpCli : public ::testing::Test {
 protected:
  // Runs stp through std::system with every word quoted. Standard output and standard error go to
  // files in the scratch folder and are read back, and standard input comes from /dev/null, so stp
  // never sees a terminal. Each run overwrites the capture files of the previous one.
  Result Stp(const std::vector<std::string>& args) {
    std::string command = Quote(STP_EXE);
    for (const std::string& a : args) command += " " + Quote(a);
    const fs::path out = FRoot.Path() / "stdout", err = FRoot.Path() / "stderr";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
    Result r;
    const int status = std::system(command.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }
  // Every path is made absolute under the scratch folder, so the command line and the expected
  // "stp: PATH: ..." messages use exactly the same text.
  std::string P(const std::string& rel) const { return (FRoot.Path() / rel).string(); }

  // A fresh folder per test; the capture files, sources, packages and extraction targets all live
  // in it.
  ScratchFolder FRoot;
};

TEST_F(StpCli, PackListTableCheckExtract) {
  // The inputs cover a file of several megabytes, non-ASCII folder and file names, a name holding
  // both ',' and '|', a nested folder and a zero-byte file.
  const Files files = {{"Tavorin.exe", SampleBytes(3 * 1024 * 1024 + 5, 1)},
                       {"帮助/说明 1.txt", "青禾绘板"},
                       {"a,b|c.txt", "odd"},
                       {"deep/x/y/z.png", SampleBytes(999, 2)},
                       {"empty", ""}};
  for (const auto& [name, content] : files) WriteFile(FRoot.Path() / "src" / name, content);

  // Fixing the salt and the IV lets the second pack below be compared byte for byte with the
  // first.
  const std::vector<std::string> fixed = {"--salt", "Salt1234", "--iv", "IV_IV_IV_IV_IV_I"};
  std::vector<std::string> pack = {"pack", P("src"), "-o", P("p.stp")};
  pack.insert(pack.end(), fixed.begin(), fixed.end());
  Result r = Stp(pack);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string first = ReadFile(P("p.stp"));
  ASSERT_EQ(Stp(pack).code, 0);
  EXPECT_EQ(ReadFile(P("p.stp")), first);  // reproducible

  r = Stp({"list", P("p.stp")});
  ASSERT_EQ(r.code, 0) << r.err;
  // rfind(x, 0) == 0 tests that the output starts with x; the first listed row is the root-folder
  // file, whose folder column is empty.
  EXPECT_EQ(r.out.rfind("\tTavorin.exe\t1", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\ta,b|c.txt\t"), std::string::npos) << r.out;
  // The folder column holds the folder text with its closing backslash, followed by a TAB.
  EXPECT_NE(r.out.find("帮助\\\t说明 1.txt\t"), std::string::npos) << r.out;
  // For the empty file the two size columns are the stored zlib stream (8 bytes even for empty
  // input) and the unpacked size 0.
  EXPECT_NE(r.out.find("\tempty\t8\t0\n"), std::string::npos) << r.out;
  // One line per packed file.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);

  r = Stp({"table", P("p.stp")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The raw table keeps ',' and '|' in names as the bytes 0x1A and 0x1B. The literal is split
  // because a hex escape takes every hex digit that follows, so "\x1Ab" would be read as one
  // escape.
  EXPECT_NE(r.out.find(",a\x1A"
                       "b\x1B"
                       "c.txt,"),
            std::string::npos);  // escapes kept

  r = Stp({"check", P("p.stp")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, P("p.stp") + ": ok\n");

  // The files written out must equal the inputs exactly, including the empty one and the non-ASCII
  // paths.
  r = Stp({"extract", P("p.stp"), P("dest"), "--progress=lines"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), files);
  // The last progress line reports 100, and there is one line per file.
  EXPECT_EQ(r.out.substr(r.out.size() - 4), "100\n");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
  EXPECT_EQ(r.err, "");  // not a terminal: no bar

  // Other ciphers and hashes read back too.
  r = Stp({"pack", P("src/deep"), "-o", P("q.stp"), "--cipher", "blowfish", "--hash", "haval"});
  // Packing only the nested folder, with a non-default cipher and hash, must still give a package
  // that check accepts.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stp({"check", P("q.stp")}).code, 0);
}

TEST_F(StpCli, LibdeflateLevelsWhereBuiltWithIt) {
  // Level 12 exists only when MaxCompressionLevel reaches it.
  if (MaxCompressionLevel() < 12) GTEST_SKIP() << "built without libdeflate";
  WriteFile(FRoot.Path() / "src" / "a.bin", SampleBytes(5000, 3));
  const Result r = Stp({"pack", P("src"), "-o", P("q.stp"), "--level", "12"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stp({"check", P("q.stp")}).code, 0);
}

// A top-level folder starting with '$' makes pack fail with one error line that names the output
// and points to --list, and no package file is left behind.
TEST_F(StpCli, PackFolderRefusesTopLevelDollarFolders) {
  WriteFile(FRoot.Path() / "src" / "a.txt", "a");
  WriteFile(FRoot.Path() / "src" / "$System$" / "x.dll", "x");
  const Result r = Stp({"pack", P("src"), "-o", P("p.stp")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("stp: " + P("p.stp") + ": ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--list"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(P("p.stp")));
}

// Failures before the extractor reaches a row to write still say where:
// the file table, and the row of it when there is one.
TEST_F(StpCli, ExtractNamesTheFileTableWhenNoRowWasReached) {
  // The short three-byte tail form, so hand-made packages need only text, a little-endian length
  // field and this tail.
  const std::string kTail("\x0A\x14\x02", 3);
  struct Case {
    const char* label;
    std::string package;
    std::string message;  // after "stp: PACKAGE: "
  };
  // Cases: a two-row table whose second row has too few cells; a non-integer size; two bytes of
  // text that do not decipher; a negative length, which yields an empty text; and a length of 5
  // with only 2 bytes before the field, so the text would start before the package begins.
  const Case cases[] = {
      {"a row of three cells", RawPackage(Zlib("x"), u",a.txt,9,1|,b.txt,1"),
       "file table: row 2: List index out of bounds (3)"},
      {"an unpacked size that is no integer", RawPackage(Zlib("x"), u",a.txt,9,one"),
       "file table: row 1: ''one'' is not a valid integer value"},
      {"a table text that does not decipher", "zz" + Int32Le(2) + kTail,
       "file table: the table text cannot be deciphered"},
      {"a length field of -1", "abcdefgh" + Int32Le(-1) + kTail,
       "file table: the table text cannot be deciphered"},
      {"a table text beginning before offset 0", "ab" + Int32Le(5) + kTail,
       "file table: Stream read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(FRoot.Path() / "p.stp", c.package);
    // Each case runs both with and without progress lines. Both runs must give the same single
    // error line, nothing on standard output and no extracted files.
    for (const char* progress : {"", "--progress=lines"}) {
      std::vector<std::string> args = {"extract", P("p.stp"), P("dest")};
      if (*progress) args.push_back(progress);
      const Result r = Stp(args);
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err, "stp: " + P("p.stp") + ": " + c.message + "\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Tree(FRoot.Path() / "dest"), Files{});
    }
  }
}

TEST_F(StpCli, ExtractFailsOnAZeroTotalWhateverTheProgressOutput) {
  // As in the installer, which always reports progress: the first file is
  // written, then its percentage has nothing to divide by.
  const std::string e = Zlib("");
  // Both rows point at a real empty zlib stream but declare an unpacked size of 0, so the
  // package's total is zero.
  WriteFile(FRoot.Path() / "z.stp",
            RawPackage(e + e, u",a.txt," + IntToText(e.size()) + u",0|,b.txt," +
                                  IntToText(e.size()) + u",0"));
  for (const char* progress : {"", "--progress=lines"}) {
    SCOPED_TRACE(progress);
    // The first run leaves a.txt behind, so the target is cleared before each run.
    fs::remove_all(FRoot.Path() / "dest");
    std::vector<std::string> args = {"extract", P("z.stp"), P("dest")};
    if (*progress) args.push_back(progress);
    const Result r = Stp(args);
    EXPECT_EQ(r.code, 1);
    // The failure is reported for row 1 after a.txt was already written, as the expected tree
    // shows.
    EXPECT_EQ(r.err.rfind("stp: " + P("z.stp") + ": row 1 (a.txt): ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("no bytes"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Tree(FRoot.Path() / "dest"), (Files{{"a.txt", ""}}));
  }
}

TEST_F(StpCli, ListFileWithSystemRows) {
  WriteFile(FRoot.Path() / "in" / "app.exe", "app");
  WriteFile(FRoot.Path() / "in" / "x.dll", "dll");
  // List-file lines are SOURCE TAB FOLDER, optionally followed by TAB NAME and TAB FIFTH; the
  // second and third rows both use x.dll under $System$\.
  WriteFile(FRoot.Path() / "list.txt",
            "app.exe\t\n"
            "x.dll\t$System$\\\n"
            "x.dll\t$System$\\\tcopy.dll\t-1\n");
  ASSERT_EQ(Stp({"pack", P("in"), "--list", P("list.txt"), "-o", P("p.stp")}).code, 0);

  // Without a system folder the system row stops the run, named.
  Result r = Stp({"extract", P("p.stp"), P("dest")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("stp: " + P("p.stp") + ": row 2 ($System$\\x.dll): ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--system-dir"), std::string::npos);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

  // The existing x.dll in the system folder must still hold "kept" after the extraction.
  WriteFile(FRoot.Path() / "sys" / "x.dll", "kept");
  r = Stp({"extract", P("p.stp"), P("dest"), "--system-dir", P("sys")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), (Files{{"app.exe", "app"}, {"copy.dll", "dll"}}));
  EXPECT_EQ(Tree(FRoot.Path() / "sys"), (Files{{"x.dll", "kept"}}));
}

TEST_F(StpCli, FailuresAreOneLineAndExitOne) {
  // A hand-made package whose second row climbs out.
  const std::string a = Zlib("a"), b = Zlib("b");
  // Row 2's folder is "..\", which would climb out of the target.
  WriteFile(FRoot.Path() / "bad.stp",
            RawPackage(a + b, u",a.txt," + IntToText(a.size()) + u",1|..\\,evil.txt," +
                                  IntToText(b.size()) + u",1"));
  // Extracting into dest/inner: row 1 is written before row 2 fails, and nothing lands in dest
  // outside inner.
  Result r = Stp({"extract", P("bad.stp"), P("dest/inner")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "stp: " + P("bad.stp") +
                ": row 2 (..\\evil.txt): Unsafe path in row 2 of the file table: \"..\\\"\n");
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), (Files{{"inner/a.txt", "a"}}));

  r = Stp({"check", P("bad.stp")});
  EXPECT_EQ(r.code, 1);
  // Check reports the same row, in its own wording.
  EXPECT_EQ(r.err, "stp: " + P("bad.stp") + ": row 2 (..\\evil.txt): unsafe folder \"..\\\"\n");

  // Only a tail with no length field before it: every reading command must fail with a single line
  // naming the file.
  WriteFile(FRoot.Path() / "short.stp", "\x0A\x14\x02");
  for (const char* command : {"list", "table", "check"}) {
    r = Stp({command, P("short.stp")});
    EXPECT_EQ(r.code, 1) << command;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("stp: " + P("short.stp") + ": ", 0), 0u) << r.err;
  }
  r = Stp({"extract", P("missing.stp"), P("d")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("stp: " + P("missing.stp") + ": Cannot open file", 0), 0u) << r.err;

  // A source folder that does not exist fails and creates no output.
  r = Stp({"pack", P("nowhere"), "-o", P("o.stp")});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(fs::exists(P("o.stp")));
}

TEST_F(StpCli, UsageErrorsExitTwoAndHelpExitsZero) {
  // Usage errors: missing operands, an unknown cipher, a level above the maximum, a salt shorter
  // than eight characters, an IV of the wrong length for DES (eight characters for its 64-bit
  // block), an unknown option, an unaccepted progress style and an option without its value.
  const std::vector<std::vector<std::string>> usage = {
      {"pack"},
      {"pack", "src"},
      {"pack", "src", "-o", "x", "--cipher", "nope"},
      {"pack", "src", "-o", "x", "--level", "13"},
      {"pack", "src", "-o", "x", "--salt", "short"},
      {"pack", "src", "-o", "x", "--cipher", "des", "--iv", "0123456789abcdef"},
      {"list"},
      {"table", "a", "b"},
      {"check", "--bogus", "p"},
      {"extract", "p"},
      {"extract", "p", "d", "--progress=bar"},
      {"extract", "p", "d", "--system-dir"},
  };
  for (const auto& args : usage) {
    const Result r = Stp(args);
    EXPECT_EQ(r.code, 2) << args[0] << " " << r.err;
    // Usage errors are prefixed with the command name rather than a path.
    EXPECT_EQ(r.err.rfind("stp: " + args[0] + ": ", 0), 0u) << r.err;
  }
  for (const char* command : {"pack", "list", "table", "check", "extract"}) {
    // Every command's --help exits 0 and prints its usage line on standard output.
    const Result r = Stp({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("usage: stp ") + command, 0), 0u) << r.out;
  }
}

}  // namespace
}  // namespace stp::test
