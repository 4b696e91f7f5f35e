// stp: packs, lists, checks and extracts setup packages.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "tools/commands.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

#include "common/text.h"
#endif

namespace stp::tool {
// One line per command; each lives in its own file.
}  // namespace stp::tool

namespace {

using stp::tool::Command;

const Command kCommands[] = {
    {"help", "show this help", nullptr},
    {"envelope", "decode or encode a cipher envelope", stp::tool::RunEnvelope},
    {"pack", "write a setup package from a folder or a list", stp::tool::RunPack},
    {"list", "list the files of a setup package", stp::tool::RunList},
    {"table", "print the deciphered file table of a package", stp::tool::RunTable},
    {"check", "check a setup package", stp::tool::RunCheck},
    {"extract", "unpack a setup package into a folder", stp::tool::RunExtract},
};

void PrintUsage(std::FILE* out) {
  std::fputs("usage: stp COMMAND [ARGS...]\n\ncommands:\n", out);
  for (const Command& c : kCommands) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
  std::fputs("\nRun 'stp COMMAND --help' for the options of a command.\n", out);
}

}  // namespace

static int Main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const char* name = argv[1];
  if (!std::strcmp(name, "help") || !std::strcmp(name, "--help") || !std::strcmp(name, "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (c.run && !std::strcmp(name, c.name)) return c.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "stp: unknown command '%s'\n", name);
  PrintUsage(stderr);
  return 2;
}

#ifdef _WIN32
// Arguments arrive as UTF-16 and are handed on as UTF-8, the form every
// command works with on both platforms; the console is told to expect UTF-8.
int wmain(int argc, wchar_t** wargv) {
  ::SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(stp::ToUtf8(stp::FromWide(wargv[i])));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return Main(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
