// stp envelope: decodes and encodes cipher envelopes, the enciphered form of
// a setup package's file table.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "envelope/catalogue.h"
#include "envelope/envelope.h"
#include "tools/commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace stp::tool {
namespace {

// Help text shown for --help, either as the action or among the options.
constexpr const char* kEnvelopeUsage =
    "usage: stp envelope decode [--key TEXT] [--raw]\n"
    "       stp envelope encode --cipher NAME --hash NAME [--key TEXT]\n"
    "                           [--salt TEXT] [--iv TEXT]\n"
    "\n"
    "decode  reads an envelope from standard input (8-bit characters, one\n"
    "        trailing line break ignored) and writes its plain text as UTF-8,\n"
    "        or with --raw as UTF-16LE code units.\n"
    "encode  reads UTF-8 text from standard input and writes an all-ASCII\n"
    "        envelope of it, followed by a line break.\n"
    "\n"
    "--key TEXT     key text hashed with the envelope's salt (default: empty,\n"
    "               the key text of setup packages)\n"
    "--cipher NAME  blowfish, cast128, cast256, des, 3des, aes, rc4, twofish,\n"
    "               idea, or the index 0-8\n"
    "--hash NAME    haval, md5, sha1, sha256, sha512, or the index 0-4\n"
    "--salt TEXT    eight printable ASCII characters (default: random)\n"
    "--iv TEXT      block size / 8 printable ASCII characters, none for rc4\n"
    "               (default: random)\n";

// Command-line mistakes exit with 2, separate from runtime failures, which exit with 1 through
// Fail.
int Usage(const char* problem) {
  std::fprintf(stderr, "stp: envelope: %s (see 'stp envelope --help')\n", problem);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "stp: %s\n", message.c_str());
  return 1;
}

void UseBinaryStreams() {
#ifdef _WIN32
  // Bytes in and out exactly: no CR/LF translation, no end at Ctrl-Z.
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
}

// Reads in 64 KiB chunks until end of file. A stream error throws instead of returning partial
// data.
std::string ReadAll(std::FILE* in) {
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) data.append(buf, n);
  if (std::ferror(in)) throw EReadError(u"cannot read standard input");
  return data;
}

// Succeeds only if every byte was written and the flush succeeded, so write errors surface here.
bool WriteAll(const std::string& data) {
  return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() &&
         std::fflush(stdout) == 0;
}

// A catalogue name or its index as decimal digits; -1 when neither.
int ParseIndex(const std::string& value, int (*byName)(std::string_view), int count) {
  // A single digit below count is taken as an index. With count 9, "3" gives 3, while "9" and "10"
  // go to the name lookup.
  if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + count) return value[0] - '0';
  return byName(value);
}

struct Options {
  std::optional<std::string> key, cipher, hash, salt, iv;
  bool raw = false;
  bool help = false;
};

// "--name VALUE" and "--name=VALUE"; returns a problem text or null.
const char* ParseOptions(int argc, char** argv, bool encode, Options& o) {
  // argv starts after the action word. When an option is repeated, the last value wins.
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    // --raw is recognised only for decode. For encode it falls through and is rejected as unknown.
    if (!encode && arg == "--raw") {
      o.raw = true;
      continue;
    }
    std::optional<std::string> value;
    // Only arguments that start with "--" are split at the first '=', so "--key=a=b" gives the
    // value "a=b".
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Encode-only options match nothing when decoding, so they are reported as unknown.
    std::optional<std::string>* slot = nullptr;
    if (arg == "--key") slot = &o.key;
    if (encode && arg == "--cipher") slot = &o.cipher;
    if (encode && arg == "--hash") slot = &o.hash;
    if (encode && arg == "--salt") slot = &o.salt;
    if (encode && arg == "--iv") slot = &o.iv;
    if (!slot) return "unknown option";
    if (!value) {
      // Without "=", the next argument is the value. The option fails when no argument follows.
      if (++i >= argc) return "option needs a value";
      value = argv[i];
    }
    *slot = *value;
  }
  return nullptr;
}

int Decode(const Options& o) {
  std::string input = ReadAll(stdin);
  // Removes one trailing "\n" or "\r\n", so an envelope piped with a line break still decodes.
  if (!input.empty() && input.back() == '\n') {
    input.pop_back();
    if (!input.empty() && input.back() == '\r') input.pop_back();
  }
  const std::u16string key = o.key ? FromUtf8(*o.key) : std::u16string(kDefaultKeyText);
  const std::u16string plain = DecodeCipherEnvelope(Widen(input), key);
  // The decoder cannot tell an empty plain text from a failure; neither
  // can we, and an empty result is not what anyone asked for.
  if (plain.empty()) return Fail("envelope: no text (not an envelope, wrong key text, or empty)");
  std::string out;
  if (o.raw) {
    for (char16_t c : plain) {
      // Each code unit is written low byte first, so U+4E2D becomes the bytes 0x2D 0x4E.
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
  } else {
    out = ToUtf8(plain);
  }
  if (!WriteAll(out)) return Fail("envelope: cannot write standard output");
  return 0;
}

int Encode(const Options& o) {
  // Both options are required and are checked before any input is read, so a usage mistake does
  // not consume standard input.
  if (!o.cipher || !o.hash) return Usage("encode needs --cipher and --hash");
  const int cipher = ParseIndex(*o.cipher, CipherIndexOf, kCipherCount);
  if (cipher < 0) return Usage("unknown cipher");
  const int hash = ParseIndex(*o.hash, HashIndexOf, kHashCount);
  if (hash < 0) return Usage("unknown hash");

  const std::string input = ReadAll(stdin);
  const std::u16string plain = FromUtf8(input);
  // Valid UTF-8 survives the round trip; anything else was replaced.
  if (ToUtf8(plain) != input) return Fail("envelope: standard input is not valid UTF-8");

  TEnvelopeOptions options;
  // Salt and IV are optional. When absent, the options stay at their defaults.
  if (o.salt) options.Salt = FromUtf8(*o.salt);
  if (o.iv) options.IV = FromUtf8(*o.iv);
  const std::u16string key = o.key ? FromUtf8(*o.key) : std::u16string(kDefaultKeyText);
  std::u16string envelope;
  try {
    envelope = EncodeCipherEnvelope(plain, key, cipher, hash, options);
  } catch (const ECipherError& e) {
    // Only the salt or IV given on the command line can be refused here.
    return Usage(e.what());
  }
  if (!WriteAll(ToUtf8(envelope) + "\n")) return Fail("envelope: cannot write standard output");
  return 0;
}

}  // namespace

int RunEnvelope(int argc, char** argv) {
  // argv[0] is the action. Help is accepted in its place before the action is checked.
  if (argc < 1) return Usage("missing decode or encode");
  const std::string action = argv[0];
  if (action == "--help" || action == "-h") {
    std::fputs(kEnvelopeUsage, stdout);
    return 0;
  }
  const bool encode = action == "encode";
  if (!encode && action != "decode") return Usage("expected decode or encode");
  Options o;
  if (const char* problem = ParseOptions(argc - 1, argv + 1, encode, o)) return Usage(problem);
  if (o.help) {
    std::fputs(kEnvelopeUsage, stdout);
    return 0;
  }
  // Binary mode is set only after the arguments are valid, right before the streams are used.
  UseBinaryStreams();
  try {
    return encode ? Encode(o) : Decode(o);
  } catch (const EError& e) {
    return Fail(std::string("envelope: ") + e.what());
  } catch (const std::exception& e) {
    return Fail(std::string("envelope: ") + e.what());
  }
}

}  // namespace stp::tool
