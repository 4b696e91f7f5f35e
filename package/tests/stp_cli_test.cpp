// The package commands of stp as a user runs them: exit codes, the one
// "stp: ..." line on failure, output formats, and pack -> extract giving
// the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "package_test_support.h"

namespace stp::test {
namespace {

using Files = std::map<std::string, std::string>;

struct Result {
  int code = -1;
  std::string out, err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class StpCli : public ::testing::Test {
 protected:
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
  std::string P(const std::string& rel) const { return (FRoot.Path() / rel).string(); }

  ScratchFolder FRoot;
};

TEST_F(StpCli, PackListTableCheckExtract) {
  const Files files = {{"Tavorin.exe", SampleBytes(3 * 1024 * 1024 + 5, 1)},
                       {"帮助/说明 1.txt", "青禾绘板"},
                       {"a,b|c.txt", "odd"},
                       {"deep/x/y/z.png", SampleBytes(999, 2)},
                       {"empty", ""}};
  for (const auto& [name, content] : files) WriteFile(FRoot.Path() / "src" / name, content);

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
  EXPECT_EQ(r.out.rfind("\tTavorin.exe\t1", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\ta,b|c.txt\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("帮助\\\t说明 1.txt\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tempty\t8\t0\n"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);

  r = Stp({"table", P("p.stp")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(",a\x1A"
                       "b\x1B"
                       "c.txt,"),
            std::string::npos);  // escapes kept

  r = Stp({"check", P("p.stp")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, P("p.stp") + ": ok\n");

  r = Stp({"extract", P("p.stp"), P("dest"), "--progress=lines"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), files);
  EXPECT_EQ(r.out.substr(r.out.size() - 4), "100\n");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
  EXPECT_EQ(r.err, "");  // not a terminal: no bar

  // Other ciphers, hashes and levels read back too.
  r = Stp({"pack", P("src/deep"), "-o", P("q.stp"), "--cipher", "blowfish", "--hash", "haval",
           "--level", "12"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stp({"check", P("q.stp")}).code, 0);
}

TEST_F(StpCli, ListFileWithSystemRows) {
  WriteFile(FRoot.Path() / "in" / "app.exe", "app");
  WriteFile(FRoot.Path() / "in" / "x.dll", "dll");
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

  WriteFile(FRoot.Path() / "sys" / "x.dll", "kept");
  r = Stp({"extract", P("p.stp"), P("dest"), "--system-dir", P("sys")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), (Files{{"app.exe", "app"}, {"copy.dll", "dll"}}));
  EXPECT_EQ(Tree(FRoot.Path() / "sys"), (Files{{"x.dll", "kept"}}));
}

TEST_F(StpCli, FailuresAreOneLineAndExitOne) {
  // A hand-made package whose second row climbs out.
  const std::string a = Zlib("a"), b = Zlib("b");
  WriteFile(FRoot.Path() / "bad.stp",
            RawPackage(a + b, u",a.txt," + IntToText(a.size()) + u",1|..\\,evil.txt," +
                                  IntToText(b.size()) + u",1"));
  Result r = Stp({"extract", P("bad.stp"), P("dest/inner")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "stp: " + P("bad.stp") +
                ": row 2 (..\\evil.txt): Unsafe path in row 2 of the file table: \"..\\\"\n");
  EXPECT_EQ(Tree(FRoot.Path() / "dest"), (Files{{"inner/a.txt", "a"}}));

  r = Stp({"check", P("bad.stp")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "stp: " + P("bad.stp") + ": row 2 (..\\evil.txt): unsafe folder \"..\\\"\n");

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

  r = Stp({"pack", P("nowhere"), "-o", P("o.stp")});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(fs::exists(P("o.stp")));
}

TEST_F(StpCli, UsageErrorsExitTwoAndHelpExitsZero) {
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
    EXPECT_EQ(r.err.rfind("stp: " + args[0] + ": ", 0), 0u) << r.err;
  }
  for (const char* command : {"pack", "list", "table", "check", "extract"}) {
    const Result r = Stp({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("usage: stp ") + command, 0), 0u) << r.out;
  }
}

}  // namespace
}  // namespace stp::test
