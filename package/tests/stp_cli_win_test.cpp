// stp.exe on real Win32: what list and table print is the same bytes as on
// other systems, lines ending with "\n" alone.
#include <gtest/gtest.h>
#include <windows.h>

#include "package_test_support.h"

namespace stp::test {
namespace {

// Runs stp.exe with Args, its standard output going to OutFile; returns the
// exit code.
DWORD RunStp(const std::u16string& Args, const std::u16string& OutFile) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  OwnedNativeFile out(::CreateFileW(AsWide(OutFile), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.Valid()) throw std::runtime_error("cannot create the output file");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out.Get();
  si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  std::u16string command = u"\"" + FromUtf8(STP_EXE) + u"\" " + Args;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into its command line.
  if (!::CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr, TRUE,
                        0, nullptr, nullptr, &si, &pi)) {
    throw std::runtime_error("cannot start stp.exe");
  }
  ::CloseHandle(pi.hThread);
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  return code;
}

TEST(StpWin, ListAndTablePrintBareLineFeeds) {
  ScratchFolder root;
  const std::u16string package = Text(root.Path() / "p.stp");
  WriteFile(ToFsPath(package), BuildPackage({{u"", u"a.txt", "a"}, {u"sub\\", u"b.txt", "bb"}}));
  const std::u16string out = Text(root.Path() / "out.txt");
  struct Command {
    const char16_t* name;
    int lines;
  };
  for (const Command& c : {Command{u"list", 2}, Command{u"table", 1}}) {
    SCOPED_TRACE(ToUtf8(c.name));
    ASSERT_EQ(RunStp(std::u16string(c.name) + u" \"" + package + u"\"", out), 0u);
    const std::string printed = ReadFile(ToFsPath(out));
    EXPECT_EQ(printed.find('\r'), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.lines) << printed;
  }
}

}  // namespace
}  // namespace stp::test
