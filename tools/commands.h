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

// Setup packages (tools/cmd_pack.cpp, cmd_list.cpp, cmd_check.cpp,
// cmd_extract.cpp).
int RunPack(int argc, char** argv);
int RunList(int argc, char** argv);
int RunTable(int argc, char** argv);
int RunCheck(int argc, char** argv);
int RunExtract(int argc, char** argv);

}  // namespace stp::tool
