// What the package commands of stp (pack, list, table, check, extract)
// share: option parsing, the "stp: ..." failure line, and paths from the
// command line.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stp::tool {

struct TParsedArgs {
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Values;  // "--name VALUE" or "--name=VALUE"
  bool Help = false;

  std::optional<std::string> Value(const std::string& name) const;
};

// Parses argv against the value options a command takes ("--cipher"...);
// "--help"/"-h" sets Help; "--" ends the options. Returns a problem text,
// or "" when the arguments parse.
std::string ParseArgs(int argc, char** argv, const std::vector<std::string>& valueOptions,
                      TParsedArgs& out);

// "stp: COMMAND: problem (see 'stp COMMAND --help')" on stderr; returns 2.
int UsageError(const char* command, const std::string& problem);
// "stp: message" on stderr; returns 1.
int Failure(const std::string& message);

// Runs body, turning an escaping error into a failure line that starts
// with context ("stp: PACKAGE: message").
int RunReportingErrors(const std::string& context, const std::function<int()>& body);

// A command-line path (UTF-8) as an absolute path text.
std::u16string AbsolutePath(const std::string& arg);

// Writes all bytes to stdout and flushes; false when that fails.
bool WriteStdout(const std::string& bytes);

}  // namespace stp::tool
