// stp list and stp table: the file table of a package, row by row or as
// the text it is stored as.
#include <cstdio>
#include <memory>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"
#include "package/file_table.h"
#include "tools/commands.h"
#include "tools/package_cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace stp::tool {
namespace {

constexpr const char* kListUsage =
    "usage: stp list PACKAGE [--key TEXT]\n"
    "\n"
    "One line per row of the file table, in UTF-8:\n"
    "  FOLDER <TAB> NAME <TAB> COMPRESSED <TAB> UNPACKED [<TAB> FIFTH]\n"
    "with names unescaped (\",\" and \"|\" as they are).\n"
    "\n"
    "--key TEXT  key text of the envelope (default: empty)\n";

constexpr const char* kTableUsage =
    "usage: stp table PACKAGE [--key TEXT]\n"
    "\n"
    "The deciphered file table as it is stored, in the table text form (names\n"
    "keep their escapes U+001A and U+001B), in UTF-8, followed by one line\n"
    "break.\n"
    "\n"
    "--key TEXT  key text of the envelope (default: empty)\n";

// The deciphered table text, or an error saying why there is none.
std::u16string ReadPlainTable(const std::u16string& packageFile, const std::u16string& key) {
  const std::unique_ptr<TPackageSource> package = OpenFileSource(packageFile);
  const TPackageTrailer trailer = ReadTrailer(*package);
  if (!trailer.HoldsTable()) {
    throw EReadError(u"the length field is not smaller than the package: no file table");
  }
  const std::u16string plain = DecodeTableText(ReadTableText(*package, trailer), key);
  // An empty result from DecodeTableText is taken to mean the text did not decipher, and becomes a
  // read error.
  if (plain.empty()) throw EReadError(u"the table text cannot be deciphered");
  return plain;
}

// Shared by list and table: asRows chooses parsed rows (list) over the plain table text (table).
int RunTableCommand(const char* command, const char* usage, int argc, char** argv, bool asRows) {
  TParsedArgs args;
  const std::string problem = ParseArgs(argc, argv, {"--key"}, args);
  if (!problem.empty()) return UsageError(command, problem);
  if (args.Help) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (args.Positional.size() != 1) return UsageError(command, "expected one PACKAGE");
  const std::u16string key = FromUtf8(args.Value("--key").value_or(""));
  const std::string& name = args.Positional[0];
  return RunReportingErrors(name, [&] {
    // Everything that can throw runs inside RunReportingErrors, so an EReadError here prints "stp:
    // PACKAGE: message" and returns 1.
    const std::u16string plain = ReadPlainTable(FromUtf8(name), key);
#ifdef _WIN32
    // Lines end with "\n" alone, as elsewhere; the table text keeps its own
    // line breaks untranslated.
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
    // The whole output is built before anything is written, so a table that fails to parse prints
    // no partial lines.
    std::string out;
    if (asRows) {
      const std::unique_ptr<TDataTable> table = ParseFileTable(plain);
      for (int i = 0; i < table->ItemCount(); ++i) {
        const TRow& row = *table->Items(i);
        // At most five cells are printed, matching FOLDER, NAME, COMPRESSED, UNPACKED and FIFTH; a
        // row with seven cells loses the last two, and a row with three prints three fields.
        const int cells = row.ItemCount() < 5 ? row.ItemCount() : 5;
        for (int c = 0; c < cells; ++c) {
          if (c > 0) out += '\t';
          out += ToUtf8(row.Items(c)->Text());
        }
        out += '\n';
      }
    } else {
      // One line break is added after the stored text, as the usage text promises.
      out = ToUtf8(plain) + "\n";
    }
    // A short write or failed flush is thrown, so it is reported like any other failure and
    // returns 1.
    if (!WriteStdout(out)) throw EWriteError(u"cannot write standard output");
    return 0;
  });
}

}  // namespace

int RunList(int argc, char** argv) { return RunTableCommand("list", kListUsage, argc, argv, true); }

int RunTable(int argc, char** argv) {
  return RunTableCommand("table", kTableUsage, argc, argv, false);
}

}  // namespace stp::tool
