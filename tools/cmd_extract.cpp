// stp extract: unpacks a package into a folder, as the installer does.
#include <cstdio>
#include <memory>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "package/extractor.h"
#include "package/file_system.h"
#include "package/file_table.h"
#include "tools/commands.h"
#include "tools/package_cli.h"

#ifdef _WIN32
#include <io.h>
#define STP_ISATTY _isatty
#define STP_FILENO _fileno
#else
#include <unistd.h>
#define STP_ISATTY isatty
#define STP_FILENO fileno
#endif

namespace stp::tool {
namespace {

constexpr const char* kExtractUsage =
    "usage: stp extract PACKAGE DEST [--system-dir DIR] [--key TEXT] [--progress=lines]\n"
    "\n"
    "Unpacks every file of PACKAGE into DEST (made when missing), and the\n"
    "rows marked $System$ or $Third$ into the system folder, where files\n"
    "already present are kept.\n"
    "\n"
    "--system-dir DIR   the folder standing for the system folder (on Windows\n"
    "                   the real one by default; elsewhere needed only when the\n"
    "                   package has such rows)\n"
    "--key TEXT         key text of the envelope (default: empty)\n"
    "--progress=lines   each percentage reported, as a line on standard output\n"
    "\n"
    "A progress bar is drawn on standard error when it is a terminal.\n";

void DrawBar(int percent) {
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, '.').c_str(), percent);
  std::fflush(stderr);
}

// What stopped the extractor before it reached a row to write: a table text
// that does not decipher (the extractor only sees the empty table it
// yields), or the row of the first pass that lacks a usable size.
std::string FileTableProblem(TPackageSource& package, const TPackageTrailer& trailer,
                             const std::u16string& key, int totalRow, const EError& error) {
  try {
    if (DecodeTableText(ReadTableText(package, trailer), key).empty()) {
      return "the table text cannot be deciphered";
    }
  } catch (const EError&) {
    // The extractor met the same failure reading it: say what it said.
  }
  if (totalRow < 0) return error.what();
  return "row " + std::to_string(totalRow + 1) + ": " + error.what();
}

}  // namespace

int RunExtract(int argc, char** argv) {
  TParsedArgs args;
  const std::string problem = ParseArgs(argc, argv, {"--system-dir", "--key", "--progress"}, args);
  if (!problem.empty()) return UsageError("extract", problem);
  if (args.Help) {
    std::fputs(kExtractUsage, stdout);
    return 0;
  }
  if (args.Positional.size() != 2) return UsageError("extract", "expected PACKAGE and DEST");
  const auto progressMode = args.Value("--progress");
  if (progressMode && *progressMode != "lines") {
    return UsageError("extract", "--progress takes only 'lines'");
  }
  const bool lines = progressMode.has_value();
  const bool bar = !lines && STP_ISATTY(STP_FILENO(stderr));

  const std::string& name = args.Positional[0];
  TExtractOptions options;
  if (const auto dir = args.Value("--system-dir")) options.SystemFolder = AbsolutePath(*dir);
  int row = -1;       // the row the second pass reached
  int totalRow = -1;  // the row the first pass reached
  std::u16string rowText;
  options.OnRow = [&](int index, std::u16string_view folder, std::u16string_view file) {
    row = index;
    rowText = std::u16string(folder) + std::u16string(file);
  };
  options.OnTotalRow = [&](int index) { totalRow = index; };
  bool drawn = false;
  // Always attached, as the installer attaches its progress bar, so that a
  // package fails here exactly where it would fail the installer.
  const TExtractProgressEvent progress = [&](std::int32_t percent) {
    if (lines) {
      std::printf("%d\n", static_cast<int>(percent));
      std::fflush(stdout);
    } else if (bar) {
      DrawBar(percent);
      drawn = true;
    }
  };
  const std::u16string key = FromUtf8(args.Value("--key").value_or(""));

  const int rc = RunReportingErrors(name, [&] {
    const std::unique_ptr<TPackageSource> package = OpenFileSource(FromUtf8(name));
    // The installer quietly unpacks nothing from such a package; asked for
    // by name, it is a failure worth a word.
    const TPackageTrailer trailer = ReadTrailer(*package);
    if (!trailer.HoldsTable()) {
      return Failure(name + ": the length field is not smaller than the package: no file table");
    }
    try {
      ExtractSetupPackage(*package, AbsolutePath(args.Positional[1]), key, progress, options);
    } catch (const EError& e) {
      if (drawn) std::fputc('\n', stderr);
      drawn = false;
      if (row < 0) {
        const std::string problem = FileTableProblem(*package, trailer, key, totalRow, e);
        return Failure(name + ": file table: " + problem);
      }
      std::string where = "row " + std::to_string(row + 1) + " (" + ToUtf8(rowText) + ")";
      std::string message = e.what();
      if (!options.SystemFolder && dynamic_cast<const EUnsafePathError*>(&e) &&
          rowText.rfind(u"$", 0) == 0) {
        message += " (give --system-dir DIR)";
      }
      if (dynamic_cast<const EArithmeticError*>(&e)) {
        message += " (the files hold no bytes at all, so there is no percentage to report)";
      }
      return Failure(name + ": " + where + ": " + message);
    }
    return 0;
  });
  if (drawn) std::fputc('\n', stderr);
  return rc;
}

}  // namespace stp::tool
