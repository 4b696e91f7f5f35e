// Runs the end-to-end tests: --setup=EXE [--tavorin=EXE] [--screenshots=DIR]
// after GoogleTest's own options. Paths may use forward slashes.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "common/text.h"
#include "tests/e2e/e2e_config.h"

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
  }
  if (config.setupExe.empty()) {
    fprintf(stderr,
            "usage: setup_e2e [gtest options] --setup=EXE [--tavorin=EXE] "
            "[--screenshots=DIR]\n");
    return 2;
  }
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int result = RUN_ALL_TESTS();
  ::CoUninitialize();
  return result;
}
