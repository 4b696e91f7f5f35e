/*
 * Parses a command's arguments into a TParsedArgs and gives commands their two error exits: usage
 * problems print a hint and return 2, other failures print one "stp: ..." line and return 1.
 * RunReportingErrors wraps a command's work so that any escaping EError or std::exception becomes
 * that failure line. The file also turns command-line paths into absolute UTF-16 text and writes
 * whole buffers to standard output.
 */
#include "tools/package_cli.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"

namespace stp::tool {

std::optional<std::string> TParsedArgs::Value(const std::string& name) const {
  const auto it = Values.find(name);
  if (it == Values.end()) return std::nullopt;
  return it->second;
}

// An argument is positional when it follows "--", is shorter than two characters (so "-" alone
// counts), or does not start with '-'. "--name=VALUE" splits at the first '=', while "--name"
// takes the next argument as its value. The first problem stops parsing and is returned.
std::string ParseArgs(int argc, char** argv, const std::vector<std::string>& valueOptions,
                      TParsedArgs& out) {
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      out.Positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.Help = true;
      continue;
    }
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    bool known = false;
    for (const std::string& name : valueOptions) known = known || name == arg;
    if (!known) return "unknown option " + arg;
    if (!value) {
      // The next argument is taken even when it starts with '-', so "--key --help" sets the key to
      // "--help".
      if (++i >= argc) return "option " + arg + " needs a value";
      value = argv[i];
    }
    // A repeated option keeps its last value.
    out.Values[arg] = *value;
  }
  return {};
}

int UsageError(const char* command, const std::string& problem) {
  std::fprintf(stderr, "stp: %s: %s (see 'stp %s --help')\n", command, problem.c_str(), command);
  return 2;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "stp: %s\n", message.c_str());
  return 1;
}

// Catches EError first, then std::bad_alloc before std::exception, since bad_alloc derives from it
// and would otherwise print its own what() text. Any other exception type passes through.
int RunReportingErrors(const std::string& context, const std::function<int()>& body) {
  try {
    return body();
  } catch (const EError& e) {
    return Failure(context + ": " + e.what());
  } catch (const std::bad_alloc&) {
    return Failure(context + ": out of memory");
  } catch (const std::exception& e) {
    return Failure(context + ": " + e.what());
  }
}

std::u16string AbsolutePath(const std::string& arg) {
  // Relative paths are resolved against the current working directory.
  return FromFsPath(std::filesystem::absolute(ToFsPath(FromUtf8(arg))));
}

bool WriteStdout(const std::string& bytes) {
  // Returns false on a short write or a failed flush.
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace stp::tool
