// stp pack: writes a setup package from a folder or a list file.
#include <cstdio>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "envelope/catalogue.h"
#include "envelope/envelope.h"
#include "package/deflate_stream.h"
#include "package/pack_input.h"
#include "package/package_writer.h"
#include "tools/commands.h"
#include "tools/package_cli.h"

namespace stp::tool {
namespace {

constexpr const char* kPackUsage =
    "usage: stp pack SOURCE_DIR -o OUT.stp [--cipher NAME] [--hash NAME] [--level N]\n"
    "                [--list FILE] [--salt TEXT --iv TEXT] [--key TEXT]\n"
    "\n"
    "Packs every file below SOURCE_DIR into a setup package, sorted by folder\n"
    "and then by name, each into the folder it has below SOURCE_DIR.\n"
    "\n"
    "-o, --output FILE  the package to write (removed again if packing fails)\n"
    "--list FILE        pack the files a list file names instead: UTF-8, one\n"
    "                   file a line, fields separated by TAB:\n"
    "                     SOURCE  FOLDER  [NAME  [FIFTH]]\n"
    "                   SOURCE relative to SOURCE_DIR; FOLDER \"\" for the target\n"
    "                   folder, \"sub\\dir\\\" below it, \"$System$\\\" for the system\n"
    "                   folder; NAME defaults to SOURCE's file name; FIFTH \"-1\"\n"
    "                   puts the file straight into the target folder. Lines\n"
    "                   starting with # are skipped.\n"
    "--cipher NAME      blowfish, cast128, cast256, des, 3des, aes, rc4, twofish,\n"
    "                   idea, or the index 0-8 (default aes)\n"
    "--hash NAME        haval, md5, sha1, sha256, sha512, or 0-4 (default sha256)\n"
    "--level N          0-9: zlib's levels; 10-12: libdeflate's, smaller and\n"
    "                   slower, where stp was built with it (default 9)\n"
    "--salt TEXT        eight printable ASCII characters (default: random)\n"
    "--iv TEXT          the cipher's block size / 8 printable ASCII characters,\n"
    "                   none for rc4 (default: random)\n"
    "--key TEXT         key text of the envelope (default: empty, the only one\n"
    "                   the installer reads)\n"
    "\n"
    "With --salt and --iv fixed, the same input gives the same bytes.\n";

// A single digit below count is used as the index itself (with count 9, "0" to "8"); anything
// else, including "9" or "10", goes to the name lookup, whose negative result the callers treat as
// unknown.
int CatalogueIndex(const std::string& value, int (*byName)(std::string_view), int count) {
  if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + count) return value[0] - '0';
  return byName(value);
}

}  // namespace

int RunPack(int argc, char** argv) {
  TParsedArgs args;
  const std::string problem = ParseArgs(
      argc, argv,
      {"-o", "--output", "--list", "--cipher", "--hash", "--level", "--salt", "--iv", "--key"},
      args);
  if (!problem.empty()) return UsageError("pack", problem);
  if (args.Help) {
    std::fputs(kPackUsage, stdout);
    return 0;
  }
  if (args.Positional.size() != 1) return UsageError("pack", "expected one SOURCE_DIR");
  // When both -o and --output are given, -o wins.
  std::optional<std::string> output = args.Value("-o");
  if (!output) output = args.Value("--output");
  if (!output || output->empty()) return UsageError("pack", "missing -o OUT.stp");

  TPackOptions options;
  if (const auto cipher = args.Value("--cipher")) {
    // When --cipher or --hash is absent, the index already in TPackOptions is kept.
    options.CipherIndex = CatalogueIndex(*cipher, CipherIndexOf, kCipherCount);
    if (options.CipherIndex < 0) return UsageError("pack", "unknown cipher " + *cipher);
  }
  if (const auto hash = args.Value("--hash")) {
    options.HashIndex = CatalogueIndex(*hash, HashIndexOf, kHashCount);
    if (options.HashIndex < 0) return UsageError("pack", "unknown hash " + *hash);
  }
  if (const auto level = args.Value("--level")) {
    // Allowing only one or two digits keeps std::stoi from throwing or overflowing: "7" gives 7,
    // while "abc" or "100" gives -1 and is refused. "12" is accepted only when
    // MaxCompressionLevel() is at least 12.
    const bool digits = !level->empty() && level->size() <= 2 &&
                        level->find_first_not_of("0123456789") == std::string::npos;
    options.Level = digits ? std::stoi(*level) : -1;
    if (options.Level < 0 || options.Level > MaxCompressionLevel()) {
      return UsageError("pack", "--level must be 0 to " + std::to_string(MaxCompressionLevel()));
    }
  }
  // Options that are not given leave the TPackOptions defaults in place; given texts are converted
  // from UTF-8 to UTF-16.
  if (const auto salt = args.Value("--salt")) options.Envelope.Salt = FromUtf8(*salt);
  if (const auto iv = args.Value("--iv")) options.Envelope.IV = FromUtf8(*iv);
  if (const auto key = args.Value("--key")) options.KeyText = FromUtf8(*key);
  try {
    // A salt or IV the envelope cannot take is refused before any packing.
    EncodeCipherEnvelope(u"", options.KeyText, options.CipherIndex, options.HashIndex,
                         options.Envelope);
  } catch (const ECipherError& e) {
    return UsageError("pack", e.what());
  }

  const std::u16string source = AbsolutePath(args.Positional[0]);
  const std::u16string out = AbsolutePath(*output);
  return RunReportingErrors(*output, [&] {
    // A list file, when given, replaces the folder scan; its SOURCE fields are resolved against
    // source.
    const std::vector<TPackEntry> entries =
        args.Value("--list") ? ReadPackList(AbsolutePath(*args.Value("--list")), source)
                             : ScanSourceFolder(source, out);
    // Errors from reading the sources or writing the package surface through RunReportingErrors
    // with the output name as context, returning 1.
    WriteSetupPackageFile(entries, out, options);
    std::printf("%s: %zu files\n", output->c_str(), entries.size());
    return 0;
  });
}

}  // namespace stp::tool
