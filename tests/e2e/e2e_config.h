// Paths the end-to-end tests get on their command line.
#pragma once

#include <optional>
#include <string>

namespace stp::e2e {

struct TConfig {
  std::u16string setupExe;         // the wizard under test
  std::u16string tavorinExe;       // the sample application, "" when not given
  std::u16string screenshotDir;    // where the page pictures go
  std::u16string payloadDir;       // the files setup.exe's package was packed from
  std::u16string damagedSetupExe;  // a wizard whose package is damaged, "" when not given
  std::u16string largeSetupExe;    // a wizard with a package that takes a while to unpack
  // Walks the wizard once instead of testing: into this folder, or the one
  // the wizard proposes when empty.
  std::optional<std::u16string> walkFolder;
  bool report = false;  // only reports what is installed
};

const TConfig& Config();

}  // namespace stp::e2e
