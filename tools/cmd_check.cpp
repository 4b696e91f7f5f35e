// stp check: says whether a package is sound, or names its first problem.
#include <cstdio>
#include <memory>
#include <string>

#include "common/text.h"
#include "package/file_system.h"
#include "package/package_check.h"
#include "tools/commands.h"
#include "tools/package_cli.h"

namespace stp::tool {
namespace {

// Help text printed for --help.
constexpr const char* kCheckUsage =
    "usage: stp check PACKAGE [--key TEXT]\n"
    "\n"
    "Checks that the trailer and the file table read, every row has usable\n"
    "sizes and a path that stays inside its folder, every stream inflates to\n"
    "exactly its size with a good Adler-32, and the streams end where the\n"
    "table text begins. Prints \"PACKAGE: ok\", or names the first problem and\n"
    "exits with 1.\n"
    "\n"
    "--key TEXT  key text of the envelope (default: empty)\n";

}  // namespace

int RunCheck(int argc, char** argv) {
  TParsedArgs args;
  // "--key" is declared as an option that takes a value, and a parse problem becomes a usage
  // error.
  const std::string problem = ParseArgs(argc, argv, {"--key"}, args);
  if (!problem.empty()) return UsageError("check", problem);
  if (args.Help) {
    std::fputs(kCheckUsage, stdout);
    return 0;
  }
  // Exactly one package is accepted. Zero or several positional arguments are usage errors.
  if (args.Positional.size() != 1) return UsageError("check", "expected one PACKAGE");
  const std::string& name = args.Positional[0];
  // Without --key, the key text is empty.
  const std::u16string key = FromUtf8(args.Value("--key").value_or(""));
  // Errors thrown while the package is opened or checked are reported against the package name by
  // RunReportingErrors.
  return RunReportingErrors(name, [&] {
    const std::unique_ptr<TPackageSource> package = OpenFileSource(FromUtf8(name));
    // An empty result means the package passed. Otherwise it holds the first problem found.
    const std::u16string found = CheckSetupPackage(*package, key);
    if (!found.empty()) return Failure(name + ": " + ToUtf8(found));
    std::printf("%s: ok\n", name.c_str());
    return 0;
  });
}

}  // namespace stp::tool
