// The sub-commands of stp. Each takes the arguments after its name and
// returns the process exit code: 0 success, 1 failure, 2 usage error.
#pragma once

namespace stp::tool {

struct Command {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

// stp envelope decode|encode (tools/cmd_envelope.cpp).
int RunEnvelope(int argc, char** argv);

}  // namespace stp::tool
