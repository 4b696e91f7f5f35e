// Runs the end-to-end tests: --setup=EXE [--tavorin=EXE] [--screenshots=DIR]
// [--payload=DIR] [--damaged-setup=EXE] [--large-setup=EXE] after
// GoogleTest's own options. Paths may use forward slashes.
//
// --walk[=FOLDER] instead walks the wizard once as a user would, installs
// into FOLDER (or the folder the wizard proposes), finishes, and reports
// what was installed; --report only reports. Both exit with 0 when the
// installation is complete.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "common/text.h"
#include "tests/e2e/e2e_config.h"
#include "tests/e2e/walk.h"

namespace stp::e2e {

namespace {

TConfig& MutableConfig() {
  static TConfig config;
  return config;
}

std::u16string WindowsPath(std::u16string path) {
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace

const TConfig& Config() { return MutableConfig(); }

}  // namespace stp::e2e

int wmain(int argc, wchar_t** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto& config = stp::e2e::MutableConfig();
  for (int i = 1; i < argc; ++i) {
    std::u16string arg = stp::FromWide(argv[i]);
    auto take = [&](std::u16string_view option, std::u16string& into) {
      if (arg.starts_with(option)) into = stp::e2e::WindowsPath(arg.substr(option.size()));
    };
    take(u"--setup=", config.setupExe);
    take(u"--tavorin=", config.tavorinExe);
    take(u"--screenshots=", config.screenshotDir);
    take(u"--payload=", config.payloadDir);
    take(u"--damaged-setup=", config.damagedSetupExe);
    take(u"--large-setup=", config.largeSetupExe);
    if (arg == u"--walk") config.walkFolder = u"";
    if (arg.starts_with(u"--walk=")) config.walkFolder = arg.substr(7);
    if (arg == u"--report") config.report = true;
  }
  if (config.setupExe.empty() && !config.report) {
    fprintf(stderr,
            "usage: setup_e2e [gtest options] --setup=EXE [--tavorin=EXE] [--screenshots=DIR]\n"
            "                 [--payload=DIR] [--damaged-setup=EXE] [--large-setup=EXE]\n"
            "       setup_e2e --setup=EXE [--screenshots=DIR] --walk[=FOLDER]\n"
            "       setup_e2e --report\n");
    return 2;
  }
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int result = config.report       ? stp::e2e::ReportInstallation()
               : config.walkFolder ? stp::e2e::WalkWizard(*config.walkFolder)
                                   : RUN_ALL_TESTS();
  ::CoUninitialize();
  return result;
}
