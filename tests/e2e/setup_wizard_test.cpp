// The wizard's first three pages driven from outside: page flow and button
// states, the default folder, typed and browsed folders, the guard against
// the running application, Cancel, and the pre-Vista layout.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "shellutil/registry.h"
#include "shellutil/shell_folders.h"
#include "shellutil/system_info.h"
#include "tests/e2e/e2e_config.h"
#include "tests/e2e/installation.h"
#include "tests/e2e/wizard_driver.h"

namespace stp::e2e {
namespace {

// Scratch root each test removes and recreates; the redirected Program Files folder lives below
// it.
constexpr char16_t kScratch[] = u"C:\\stp-e2e";

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// A fixed drive letter and a letter that names no fixed drive.
char16_t FixedDrive() { return GetFixedDriveLetters().at(0); }
// Scans E to Y for a letter absent from the fixed drives, falling back to Y when every one is
// taken.
char16_t OtherDrive() {
  const std::u16string fixed = GetFixedDriveLetters();
  for (char16_t c = u'E'; c <= u'Y'; ++c) {
    if (fixed.find(c) == std::u16string::npos) return c;
  }
  return u'Y';
}

// The environment a wizard is started with. Wine gives a 64-bit program the
// value of ProgramW6432 as its PROGRAMFILES, whatever else it was handed, so
// both are set (or both removed).
TEnvironmentChanges ProgramFilesEnvironment(const std::optional<std::u16string>& folder) {
  return {{u"PROGRAMFILES", folder}, {u"ProgramW6432", folder}};
}

// Every test starts from a machine without the product's shortcuts and with
// an empty scratch folder; PROGRAMFILES points into it unless a test says
// otherwise, so nothing a wizard might write could go unnoticed.
class SetupWizard : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  // Deleting the shortcut files and the whole scratch tree, then recreating the empty Program
  // Files folder, gives later checks such as FolderIsEmpty a folder to test.
  static void Clean() {
    ::DeleteFileW(AsWide(ShortcutFile(sfDesktop)));
    ::DeleteFileW(AsWide(ShortcutFile(sfQuickLaunch)));
    RemoveTree(kScratch);
    MakeFolder(ProgramFiles());
  }
  static std::u16string ProgramFiles() { return std::u16string(kScratch) + u"\\Program Files"; }
  static TEnvironmentChanges Environment() { return ProgramFilesEnvironment(ProgramFiles()); }

  // Goes forward from page 1 to the given page.
  static void GoToPage(const TWizard& wizard, int page) {
    // Each step first checks the current page, so a wizard on the wrong page stops the walk.
    for (int p = 1; p < page; ++p) {
      ASSERT_EQ(wizard.VisiblePage(), p);
      Click(wizard.NextButton());
      ASSERT_TRUE(wizard.WaitForPage(p + 1)) << "page " << p + 1 << " did not appear";
      Settle();
    }
  }
};

// The expected look of one page: the Next button's caption and whether Back and Cancel are shown.
struct TPageState {
  int page;
  const char16_t* nextCaption;
  bool backShown;
  bool cancelShown;
};

void ExpectPageState(const TWizard& wizard, const TPageState& state) {
  SCOPED_TRACE("page " + std::to_string(state.page));
  ASSERT_TRUE(wizard.WaitForPage(state.page));
  // Each check is polled with WaitUntil because the wizard runs in its own process and its buttons
  // may change after the page appears.
  ASSERT_TRUE(WaitUntil([&] { return wizard.NextCaption() == state.nextCaption; }))
      << "Next reads " << Utf8(wizard.NextCaption());
  HWND next = wizard.NextButton();
  EXPECT_TRUE(Shown(next));
  EXPECT_TRUE(WaitUntil([&] { return Enabled(next); }));
  EXPECT_TRUE(WaitUntil([&] { return Shown(wizard.Button(kBackCaption)) == state.backShown; }));
  EXPECT_TRUE(WaitUntil([&] { return Shown(wizard.Button(kCancelCaption)) == state.cancelShown; }));
}

TEST_F(SetupWizard, PagesForwardAndBackWithTheirButtons) {
  // Back is hidden only on the first page; the Next button's caption changes on pages 2 and 3.
  const TPageState welcome{1, kNextCaption, false, true};
  const TPageState licence{2, kAgreeCaption, true, true};
  const TPageState folder{3, kInstallCaption, true, true};

  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window()) << "no wizard window";
  EXPECT_EQ(Text(wizard.Window()), kWizardCaption);
  RECT rc{};
  ::GetWindowRect(wizard.Window(), &rc);
  // The pre-Vista test expects the same width and 13 pixels less height.
  EXPECT_EQ(rc.right - rc.left, 503);
  EXPECT_EQ(rc.bottom - rc.top, 398);  // Wine reports Windows 6 or later

  ExpectPageState(wizard, welcome);
  EXPECT_EQ(::GetFocus(), nullptr);  // the focus belongs to the wizard's thread, not ours
  TPicture page1 = wizard.Screenshot(u"page1_welcome");

  wizard.Press(kNextCaption);
  ExpectPageState(wizard, licence);
  EXPECT_TRUE(Text(wizard.Licence()).starts_with(u"青禾绘板 用户许可协议\r\n"));
  TPicture page2 = wizard.Screenshot(u"page2_licence");

  wizard.Press(kAgreeCaption);
  ExpectPageState(wizard, folder);
  // With PROGRAMFILES redirected, the proposed folder is that folder plus the default subfolder
  // name.
  EXPECT_EQ(Text(wizard.FolderBox()), ProgramFiles() + u"\\Tavorin");
  EXPECT_TRUE(Shown(wizard.FreeSpaceLabel()));
  HWND desktopBox = wizard.Button(kDesktopBoxCaption);
  EXPECT_TRUE(Shown(desktopBox));
  EXPECT_TRUE(wizard.Checked(desktopBox));
  // Under Windows 6 or later the quick-launch box stays hidden; the pre-Vista test expects it
  // shown.
  EXPECT_FALSE(Shown(wizard.Button(kQuickLaunchBoxCaption)));
  TPicture page3 = wizard.Screenshot(u"page3_folder");

  wizard.Press(kBackCaption);
  ExpectPageState(wizard, licence);
  wizard.Press(kBackCaption);
  ExpectPageState(wizard, welcome);

  // Each page looks different from the others.
  EXPECT_GT(DifferentShare(page1, page2), 0.05);
  // DifferentShare returns 1 for pictures of unequal size, so a page whose capture changes size
  // also passes these checks.
  EXPECT_GT(DifferentShare(page2, page3), 0.05);
  EXPECT_GT(DifferentShare(page1, page3), 0.05);

  wizard.Press(kCancelCaption);
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

// One starting situation for the default-folder test: the environment, the shortcuts to plant and
// the folder the wizard should then propose.
struct TDefaultFolderCase {
  const char* name;
  std::optional<std::u16string> programFiles;  // nullopt: the variable is unset
  const char16_t* quickLaunchTarget;           // shortcut targets, null for none
  const char16_t* desktopTarget;
  std::u16string expectedFolder;
  bool accepted;
};

TEST_F(SetupWizard, ProposesTheFolderOfAnEarlierInstallationOrProgramFiles) {
  const std::u16string fixed(1, FixedDrive());
  // With both shortcuts present, the folder holding the quick-launch target is proposed, not the
  // desktop one; with PROGRAMFILES unset the proposal is a backslash and the subfolder name,
  // without a drive, so it is refused.
  const std::vector<TDefaultFolderCase> cases = {
      {"program files", fixed + u":\\Program Files", nullptr, nullptr,
       fixed + u":\\Program Files\\Tavorin", true},
      {"PROGRAMFILES unset", std::nullopt, nullptr, nullptr, u"\\Tavorin", false},
      {"quick-launch shortcut first", fixed + u":\\Program Files",
       u"C:\\stp-e2e\\Apps\\Tavorin\\Tavorin.exe", u"C:\\stp-e2e\\Other\\Tavorin.exe",
       u"C:\\stp-e2e\\Apps\\Tavorin", true},
      {"desktop shortcut", fixed + u":\\Program Files", nullptr, u"C:\\stp-e2e\\Other\\Tavorin.exe",
       u"C:\\stp-e2e\\Other", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts clean, so shortcuts from one case cannot steer the next.
    Clean();
    for (auto [target, kind] :
         {std::pair{c.quickLaunchTarget, sfQuickLaunch}, std::pair{c.desktopTarget, sfDesktop}}) {
      if (!target) continue;
      const std::u16string file = target;
      // The target file and its folder are created first, so the shortcut points at a real file;
      // rfind cuts off the name, e.g. C:\stp-e2e\Other\X.exe gives C:\stp-e2e\Other.
      MakeFolder(file.substr(0, file.rfind(u'\\')));
      MakeFile(file);
      // Created in case the shell folder does not exist yet.
      MakeFolder(GetShellFolder(kind));
      CreateShortcut(file, kProductName, kind);
      ASSERT_TRUE(Exists(ShortcutFile(kind)));
    }

    TWizard wizard(ProgramFilesEnvironment(c.programFiles));
    ASSERT_TRUE(wizard.Window());
    GoToPage(wizard, 3);
    EXPECT_EQ(Utf8(Text(wizard.FolderBox())), Utf8(c.expectedFolder));
    // The free-space label is shown and Next enabled only for an accepted folder.
    EXPECT_EQ(Shown(wizard.FreeSpaceLabel()), c.accepted);
    EXPECT_TRUE(WaitUntil([&] { return Enabled(wizard.NextButton()) == c.accepted; }));
    RequestClose(wizard.Window());
    EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
  }
}

TEST_F(SetupWizard, AcceptsTypedFoldersOnlyOnFixedDrives) {
  const std::u16string fixed(1, FixedDrive());
  // The same drive letter in lower case: 'C' - 'A' + 'a' gives 'c'.
  const std::u16string lower(1, static_cast<char16_t>(FixedDrive() - u'A' + u'a'));
  const std::u16string other(1, OtherDrive());
  struct TCase {
    std::u16string typed;
    bool accepted;
  };
  // The cases show the rules: a drive letter in either case, then a colon and a backslash, on a
  // fixed drive; a bare drive with colon, a forward slash, a relative name, an empty string or a
  // leading space are refused.
  const std::vector<TCase> cases = {
      {fixed + u":\\Games", true},
      {other + u":\\Games", false},
      {lower + u":\\games", true},
      {fixed + u":", false},
      {fixed + u":\\", true},
      {fixed + u":/Games", false},
      {u"Games", false},
      {u"", false},
      {u" " + fixed + u":\\Games", false},
      {fixed + u":\\Games\\Sub", true},
  };
  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window());
  GoToPage(wizard, 3);
  HWND next = wizard.NextButton();
  for (const auto& c : cases) {
    SCOPED_TRACE("typed \"" + Utf8(c.typed) + "\"");
    // Each case replaces the box contents, as the check of the exact text below requires.
    wizard.TypeFolder(c.typed);
    EXPECT_EQ(Text(wizard.FolderBox()), c.typed);
    HWND label = wizard.FreeSpaceLabel();
    EXPECT_EQ(Shown(label), c.accepted);
    EXPECT_TRUE(WaitUntil([&] { return Enabled(next) == c.accepted; }));
    if (c.accepted) {
      // "剩余空间: " and the size with its unit.
      const std::u16string text = Text(label);
      EXPECT_TRUE(text.starts_with(u"剩余空间: ")) << Utf8(text);
      // At least two characters must follow the prefix, a number and the unit whose last letter is
      // B.
      EXPECT_GT(text.size(), std::u16string(u"剩余空间: ").size() + 1) << Utf8(text);
      EXPECT_EQ(text.back(), u'B') << Utf8(text);
    }
  }
  // Typing alone never leaves page 3.
  EXPECT_EQ(wizard.VisiblePage(), 3);
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

// The dialog the Browse button opens, once it is on the screen.
HWND WaitForFolderDialog(const TWizard& wizard) {
  // Stays null when WaitUntil gives up, which the callers assert against.
  HWND dialog = nullptr;
  WaitUntil([&] {
    // #32770 is the class of standard dialog boxes; the label text picks the folder dialog out of
    // other dialogs of the process.
    for (HWND wnd : TopWindows(wizard.Process().id, u"#32770")) {
      if (::IsWindowVisible(wnd) && FindControl(wnd, u"", u"请选择文件夹：")) {
        dialog = wnd;
        return true;
      }
    }
    return false;
  });
  return dialog;
}

TEST_F(SetupWizard, BrowseDialogCancelledChangesNothingAndAChosenDriveIsAccepted) {
  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window());
  GoToPage(wizard, 3);
  const std::u16string other(1, OtherDrive());
  wizard.TypeFolder(other + u":\\Games");  // refused: the dialog must not change that
  ASSERT_FALSE(Shown(wizard.FreeSpaceLabel()));

  Click(wizard.Button(kBrowseCaption));
  HWND dialog = WaitForFolderDialog(wizard);
  ASSERT_TRUE(dialog) << "no folder dialog";
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
  Settle();
  EXPECT_EQ(Text(wizard.FolderBox()), other + u":\\Games");
  EXPECT_FALSE(Shown(wizard.FreeSpaceLabel()));
  EXPECT_FALSE(Enabled(wizard.NextButton()));

  // The dialog is rooted at the drives: the first item below the root is a
  // drive, whose path the wizard takes as it is.
  Click(wizard.Button(kBrowseCaption));
  dialog = WaitForFolderDialog(wizard);
  ASSERT_TRUE(dialog) << "no folder dialog";
  HWND tree = FindControlIf(dialog, [](HWND w) { return ClassName(w) == u"SysTreeView32"; });
  ASSERT_TRUE(tree);
  DWORD_PTR result = 0;
  // TVGN_ROOT gives the root item and TVGN_CHILD its first child, which is 0 when the root has
  // none.
  auto root = static_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  auto first = ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, root);
  ASSERT_NE(first, 0);
  ::SendMessageTimeoutW(tree, TVM_SELECTITEM, TVGN_CARET, first, SMTO_ABORTIFHUNG, 5000, &result);
  Settle();
  ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
  Settle();
  const std::u16string chosen = Text(wizard.FolderBox());
  // A drive root has three characters, e.g. D:\.
  EXPECT_EQ(chosen.size(), 3u) << Utf8(chosen);
  EXPECT_TRUE(chosen.ends_with(u":\\")) << Utf8(chosen);
  EXPECT_TRUE(Shown(wizard.FreeSpaceLabel()));
  EXPECT_TRUE(WaitUntil([&] { return Enabled(wizard.NextButton()); }));

  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

// The controls the Tab key visits, from the Next button round to it again.
std::vector<std::u16string> TabCycle(const TWizard& wizard) {
  std::vector<std::u16string> visited;
  HWND next = wizard.NextButton();
  // Up to 12 Tab presses bring the focus to Next, the starting point of the cycle.
  for (int i = 0; i < 12 && FocusOf(wizard.Window()) != next; ++i) PressKey(VK_TAB);
  // Marker strings make the joined comparison fail with a readable reason.
  if (FocusOf(wizard.Window()) != next) return {u"(Next never took the focus)"};
  // At most 12 further controls are recorded; reaching Next again ends the cycle.
  for (int i = 0; i < 12; ++i) {
    PressKey(VK_TAB);
    HWND focus = FocusOf(wizard.Window());
    if (focus == next) return visited;
    // Captions name buttons and boxes; the folder box by its role.
    visited.push_back(focus == wizard.FolderBox() ? u"(folder)"
                      : focus == wizard.Licence() ? u"(licence)"
                                                  : Text(focus));
  }
  visited.push_back(u"(no way back to Next)");
  return visited;
}

std::string Joined(const std::vector<std::u16string>& items) {
  std::string text;
  // Items are joined with " | " and no separator before the first: {a, b} gives "a | b".
  for (const auto& item : items) text += (text.empty() ? "" : " | ") + Utf8(item);
  return text;
}

TEST_F(SetupWizard, KeyboardFollowsTheTabOrderAndAltSBrowses) {
  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window());
  ASSERT_TRUE(BringToFront(wizard.Window()));
  // The Next button has the focus when the window opens.
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(wizard.Window()) == wizard.NextButton(); }));

  // On page 1 Back is hidden, so Cancel is the only other stop.
  EXPECT_EQ(Joined(TabCycle(wizard)), Utf8(kCancelCaption));
  PressKey(VK_RETURN);  // Enter presses the focused Next button
  ASSERT_TRUE(wizard.WaitForPage(2));
  EXPECT_EQ(Joined(TabCycle(wizard)), "(licence) | 上一步 | 取 消");
  // TabCycle ends with the focus back on Next, so Space presses it, here under its agree caption.
  PressKey(VK_SPACE);
  ASSERT_TRUE(wizard.WaitForPage(3));
  EXPECT_EQ(Joined(TabCycle(wizard)), "(folder) | 浏览(&S)... | 创建桌面快捷方式 | 上一步 | 取 消");

  PressKey('S', true);
  HWND dialog = WaitForFolderDialog(wizard);
  ASSERT_TRUE(dialog) << "Alt+S opened no folder dialog";
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));

  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

// A window of the given class and title in this process, for as long as
// the object lives.
class TForeignWindow {
 public:
  // RegisterClassW fails when an earlier case already registered the name, which is ignored:
  // CreateWindowExW still finds the registered class.
  TForeignWindow(const std::u16string& className, const std::u16string& title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = AsWide(className);
    ::RegisterClassW(&wc);
    // Without WS_VISIBLE the window stays hidden; it exists only to be found by class and title.
    wnd_ = ::CreateWindowExW(0, AsWide(className), AsWide(title), WS_OVERLAPPED, 0, 0, 10, 10,
                             nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~TForeignWindow() { ::DestroyWindow(wnd_); }
  TForeignWindow(const TForeignWindow&) = delete;
  TForeignWindow& operator=(const TForeignWindow&) = delete;
  HWND Get() const { return wnd_; }

 private:
  HWND wnd_ = nullptr;
};

// The refusal box of a blocked start, or null when none appears.
HWND WaitForRefusal(const TProcess& process) {
  HWND box = nullptr;
  WaitUntil([&] {
    // Any visible dialog-class window of the process counts as the refusal box.
    for (HWND wnd : TopWindows(process.id, u"#32770")) {
      if (::IsWindowVisible(wnd)) {
        box = wnd;
        return true;
      }
    }
    return false;
  });
  return box;
}

void ExpectRefusedAndEnded(const TProcess& process) {
  HWND box = WaitForRefusal(process);
  ASSERT_TRUE(box) << "no refusal box";
  EXPECT_EQ(Text(box), u"安装向导");
  EXPECT_TRUE(FindControl(box, u"Static", u"青禾绘板正在运行，请先退出后再进行安装。"));
  // An OK button only, and no icon.
  std::vector<HWND> buttons;
  for (HWND wnd : Descendants(box)) {
    if (ClassName(wnd) == u"Button" && Shown(wnd)) buttons.push_back(wnd);
    // An icon static counts only if it is shown and holds an icon handle.
    if (ClassName(wnd) == u"Static" && Shown(wnd) &&
        (::GetWindowLongW(wnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        ::SendMessageW(wnd, STM_GETICON, 0, 0) != 0) {
      ADD_FAILURE() << "the refusal box shows an icon";
    }
  }
  ASSERT_EQ(buttons.size(), 1u);
  // TForm1 is the class this file waits on for the wizard window when a start is not blocked.
  EXPECT_TRUE(TopWindows(process.id, u"TForm1").empty()) << "a wizard window was created";
  Click(buttons[0]);
  // Waits up to 15000 ms for the process to end after OK.
  EXPECT_EQ(WaitForExit(process, 15000), DWORD{0});
  EXPECT_TRUE(TopWindows(process.id, u"TForm1").empty());
}

TEST_F(SetupWizard, RefusesToStartWhileTheApplicationsWindowExists) {
  struct TCase {
    const char16_t* className;
    const char16_t* title;
    bool blocks;
  };
  // Only an exact match of both class and title blocks: a longer title or another class lets the
  // wizard start.
  const std::vector<TCase> cases = {
      {u"TfrmMain", u"青禾绘板", true},
      {u"TfrmMain", u"青禾绘板 - 未命名", false},
      {u"TfrmOther", u"青禾绘板", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.className) + " \"" + Utf8(c.title) + "\"");
    // Declared inside the loop, the window is destroyed at the end of each case, before the next
    // setup starts.
    TForeignWindow app(c.className, c.title);
    ASSERT_TRUE(app.Get());
    TProcess setup = StartProgram(Config().setupExe, u"", Environment());
    if (c.blocks) {
      ExpectRefusedAndEnded(setup);
    } else {
      HWND wizard = WaitForTopWindow(setup.id, u"TForm1");
      EXPECT_TRUE(wizard) << "the wizard did not start";
      if (wizard) RequestClose(wizard);
      EXPECT_EQ(WaitForExit(setup, 15000), DWORD{0});
    }
    KillProgram(setup);
  }
}

TEST_F(SetupWizard, RefusesToStartWhileTavorinRuns) {
  if (Config().tavorinExe.empty()) GTEST_SKIP() << "no --tavorin given";
  TProcess app = StartProgram(Config().tavorinExe);
  // The setup starts only once the application's main window exists.
  ASSERT_TRUE(WaitForTopWindow(app.id, u"TfrmMain"));
  TProcess setup = StartProgram(Config().setupExe, u"", Environment());
  ExpectRefusedAndEnded(setup);
  KillProgram(setup);
  // The application is asked to close its main windows and must exit with code 0.
  for (HWND wnd : TopWindows(app.id, u"TfrmMain")) RequestClose(wnd);
  EXPECT_EQ(WaitForExit(app, 15000), DWORD{0});
  KillProgram(app);
}

TEST_F(SetupWizard, CancelOnPagesOneToThreeEndsAndWritesNothing) {
  struct TCase {
    int page;
    bool closeBox;  // the title-bar close box instead of Cancel
  };
  // Pages 1 to 3 with Cancel, and page 3 once more with the title-bar close box.
  for (const TCase& c : {TCase{1, false}, TCase{2, false}, TCase{3, false}, TCase{3, true}}) {
    SCOPED_TRACE("page " + std::to_string(c.page) + (c.closeBox ? ", close box" : ", Cancel"));
    Clean();
    TWizard wizard(Environment());
    ASSERT_TRUE(wizard.Window());
    GoToPage(wizard, c.page);
    if (c.closeBox) {
      RequestClose(wizard.Window());
    } else {
      Click(wizard.Button(kCancelCaption));
    }
    EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
    // Nothing may be left: the redirected Program Files stays empty, and neither shortcut nor the
    // uninstall key in either registry view exists.
    EXPECT_TRUE(FolderIsEmpty(ProgramFiles()));
    EXPECT_FALSE(Exists(ShortcutFile(sfDesktop)));
    EXPECT_FALSE(Exists(ShortcutFile(sfQuickLaunch)));
    EXPECT_FALSE(UninstallKeyExists());
  }
}

TEST_F(SetupWizard, IgnoresCommandLineArguments) {
  // Switches in the style of silent installs and target folders must change neither the first page
  // nor the proposed folder.
  TWizard wizard(Environment(), u"/S /D=C:\\Elsewhere --help");
  ASSERT_TRUE(wizard.Window());
  ExpectPageState(wizard, {1, kNextCaption, false, true});
  GoToPage(wizard, 3);
  EXPECT_EQ(Text(wizard.FolderBox()), ProgramFiles() + u"\\Tavorin");
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

// Wine can present itself as another Windows version to one program.
class TWineVersionFor {
 public:
  TWineVersionFor(const std::u16string& exeName, const std::u16string& version)
      : key_(u"Software\\Wine\\AppDefaults\\" + exeName) {
    WriteRegString(HKEY_CURRENT_USER, key_, u"Version", version);
  }
  // Deleting the whole tree restores the default version for later tests.
  ~TWineVersionFor() { ::RegDeleteTreeW(HKEY_CURRENT_USER, AsWide(key_)); }
  TWineVersionFor(const TWineVersionFor&) = delete;
  TWineVersionFor& operator=(const TWineVersionFor&) = delete;

 private:
  std::u16string key_;
};

TEST_F(SetupWizard, BeforeVistaTheWindowIsLowerAndOffersQuickLaunch) {
  // The text after the last backslash; with no backslash rfind gives npos, npos + 1 wraps to 0 and
  // the whole path is used.
  const std::u16string exe = Config().setupExe.substr(Config().setupExe.rfind(u'\\') + 1);
  TWineVersionFor xp(exe, u"winxp64");
  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window());
  RECT rc{};
  ::GetWindowRect(wizard.Window(), &rc);
  EXPECT_EQ(rc.right - rc.left, 503);
  // 13 pixels less height than the 398 expected under Windows 6 or later.
  EXPECT_EQ(rc.bottom - rc.top, 385);
  GoToPage(wizard, 3);
  HWND quick = wizard.Button(kQuickLaunchBoxCaption);
  EXPECT_TRUE(Shown(quick));
  // Before Vista the quick-launch box is shown and checked by default.
  EXPECT_TRUE(wizard.Checked(quick));
  wizard.Screenshot(u"page3_folder_xp");
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

}  // namespace
}  // namespace stp::e2e
