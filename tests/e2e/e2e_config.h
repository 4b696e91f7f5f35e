// Paths the end-to-end tests get on their command line.
#pragma once

#include <string>

namespace stp::e2e {

struct TConfig {
  std::u16string setupExe;       // the wizard under test
  std::u16string tavorinExe;     // the sample application, "" when not given
  std::u16string screenshotDir;  // where the page pictures go
};

const TConfig& Config();

}  // namespace stp::e2e
