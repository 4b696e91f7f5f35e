/*
 * Drives the setup wizard end to end the way a user would, then prints what the installation left
 * behind. WalkWizard starts a TWizard, steps through pages 1 and 2, optionally types a folder on
 * page 3, and waits for either page 4 or an error box. It then finishes with the installed program
 * launched, captures and closes that program's window, and hands off to ReportInstallation.
 * ReportInstallation needs only the uninstall entry: it finds the install folder from that entry
 * and lists files, registry values and shortcuts. Each failure prints one "walk:" line and yields
 * exit code 1.
 */
#include "tests/e2e/walk.h"

#include <cstdio>
#include <string>

#include "common/text.h"
#include "tests/e2e/e2e_config.h"
#include "tests/e2e/installation.h"
#include "tests/e2e/wizard_driver.h"

namespace stp::e2e {

namespace {

// Writes one UTF-8 line and flushes at once, so the output keeps its order with the other output
// of the build job.
void Print(const std::u16string& text) {
  const std::string bytes = ToUtf8(text) + "\n";
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// Prints the reason with the walk prefix and returns 1, so callers can write "return Fail(...)".
int Fail(const std::u16string& why) {
  Print(u"walk: " + why);
  return 1;
}

// Turns a value type into readable text. Types other than the three named ones print as their
// number, for example "type 4".
std::u16string TypeName(DWORD type) {
  switch (type) {
    case REG_SZ:
      return u"REG_SZ";
    case REG_EXPAND_SZ:
      return u"REG_EXPAND_SZ";
    case REG_DWORD:
      return u"REG_DWORD";
    default:
      return u"type " + IntToText(static_cast<std::int64_t>(type));
  }
}

// A message box the wizard shows instead of going on, or null.
HWND MessageBoxOf(const TWizard& wizard) {
  // "#32770" is the standard dialog class. The first visible dialog of the wizard process counts,
  // so a hidden dialog is not mistaken for an error.
  for (HWND wnd : TopWindows(wizard.Process().id, u"#32770")) {
    if (::IsWindowVisible(wnd)) return wnd;
  }
  return nullptr;
}

// The message is taken to be the first Static child with text. An empty string means no such child
// was found.
std::u16string MessageText(HWND box) {
  HWND text = FindControlIf(
      box, [](HWND wnd) { return ClassName(wnd) == u"Static" && !Text(wnd).empty(); });
  return text ? Text(text) : u"";
}

}  // namespace

// Each page must be seen before its button is pressed. Pressing blindly could hit a button on the
// wrong page.
int WalkWizard(const std::u16string& Folder) {
  // Screenshots are saved only when a screenshot folder is configured.
  if (!Config().screenshotDir.empty()) MakeFolder(Config().screenshotDir);
  Print(u"walk: starting " + Config().setupExe);
  TWizard wizard;
  // The TWizard constructor has already waited for the window, so null here means it never came.
  if (!wizard.Window()) return Fail(u"no wizard window appeared");
  const struct {
    int page;
    const char16_t* screenshot;
    const char16_t* next;
  } pages[] = {{1, u"page1_welcome", kNextCaption}, {2, u"page2_licence", kAgreeCaption}};
  for (const auto& p : pages) {
    if (!wizard.WaitForPage(p.page)) return Fail(u"page " + IntToText(p.page) + u" did not show");
    wizard.Screenshot(p.screenshot);
    wizard.Press(p.next);
  }
  if (!wizard.WaitForPage(3)) return Fail(u"page 3 did not show");
  if (!Folder.empty()) wizard.TypeFolder(Folder);
  // The folder is read back from the box rather than taken from Folder, so an empty Folder still
  // reports the folder the wizard proposed.
  const std::u16string target = Text(wizard.FolderBox());
  wizard.Screenshot(u"page3_folder");
  // An unusable folder can leave the Next button disabled. The wait allows up to 3 s for the
  // wizard to validate the folder.
  if (!WaitUntil([&] { return Enabled(wizard.NextButton()); }, 3000)) {
    return Fail(u"the wizard does not accept the folder " + target);
  }
  Print(u"walk: installing into " + target);
  const ULONGLONG start = ::GetTickCount64();
  Click(wizard.NextButton());
  HWND box = nullptr;
  // The wait polls for two outcomes together, so an error box ends the wait at once instead of
  // after the full 120 s.
  const bool finished = WaitUntil(
      [&] {
        box = MessageBoxOf(wizard);
        return box || wizard.VisiblePage() == 4;
      },
      120000);
  // The box is checked before the timeout. A box that appears together with page 4 still counts as
  // a failure.
  if (box) return Fail(u"the wizard said: " + MessageText(box));
  if (!finished) return Fail(u"page 4 did not show");
  Print(u"walk: page 4 after " + IntToText(static_cast<std::int64_t>(::GetTickCount64() - start)) +
        u" ms");
  wizard.Screenshot(u"page4_finish");

  // "完 成" with "立即运行软件" checked, as the wizard proposes.
  Click(wizard.NextButton());
  HWND app = nullptr;
  WaitUntil([&] { return (app = ::FindWindowW(L"TfrmMain", L"青禾绘板")) != nullptr; }, 20000);
  if (!wizard.WaitForExit(15000)) return Fail(u"the wizard did not end");
  if (!app) return Fail(u"the installed program did not start");
  Print(u"walk: the installed program started");
  // Gives the started program time to paint before its window is captured.
  Settle();
  if (!Config().screenshotDir.empty()) {
    SavePng(CaptureWindow(app), Config().screenshotDir + u"\\tavorin_running.png");
  }
  ::PostMessageW(app, WM_CLOSE, 0, 0);
  // Waits for the window to go so the report runs with the program closed. A timeout here is not
  // treated as a failure.
  WaitUntil([&] { return !::IsWindow(app); }, 10000);
  return ReportInstallation();
}

int ReportInstallation() {
  // Only the value named DisplayIcon is used to locate the program. When DisplayIcon appears more
  // than once, the last occurrence wins.
  const std::vector<TRegValue> values = UninstallValues();
  std::u16string program;
  for (const TRegValue& v : values) {
    if (v.name == u"DisplayIcon") program = v.text;
  }
  if (values.empty() || program.empty()) {
    Print(u"No uninstall entry for 青禾绘板: nothing is installed.");
    return 1;
  }
  // Everything before the last backslash is the folder, for example "C:\P\a.exe" gives "C:\P".
  // Without a backslash, rfind returns npos and the whole text is kept.
  const std::u16string folder = program.substr(0, program.rfind(u'\\'));
  Print(u"Installed into " + folder + u":");
  std::uint64_t total = 0;
  for (const TFileEntry& file : ListFiles(folder)) {
    std::u16string size = IntToText(static_cast<std::int64_t>(file.bytes));
    // Sizes are right-aligned in a 10-character column, so "1234" gets 6 leading spaces. Longer
    // numbers get no padding.
    Print(std::u16string(size.size() < 10 ? 10 - size.size() : 0, u' ') + size + u"  " + file.path);
    total += file.bytes;
  }
  Print(u"  (" + IntToText(static_cast<std::int64_t>(total)) + u" bytes in all)");

  Print(u"Uninstall entry HKEY_LOCAL_MACHINE\\" + std::u16string(kUninstallKey) + u":");
  for (const TRegValue& v : values) {
    Print(u"  " + v.name + u" (" + TypeName(v.type) + u") = " + v.text);
  }

  Print(u"Shortcuts:");
  // Each shortcut kind is printed with its target, or "none" when its file does not exist.
  for (auto [kind, name] :
       {std::pair{sfDesktop, u"desktop"}, std::pair{sfQuickLaunch, u"quick launch"}}) {
    const std::u16string file = ShortcutFile(kind);
    Print(u"  " + std::u16string(name) + u": " +
          (Exists(file) ? file + u" -> " + ResolveShortcut(file) : std::u16string(u"none")));
  }

  // The installation counts as complete only when the program file exists and no .stp file of the
  // checked name is left in the folder.
  const bool complete = Exists(program) && !Exists(folder + u"\\Tavorin.stp");
  if (!complete) Print(u"The installation is not complete.");
  return complete ? 0 : 1;
}

}  // namespace stp::e2e
