// The installation run and the finish page driven from outside: what an
// installation leaves on the machine, the two ways the run stops short
// (a folder that cannot be made, a damaged package), closing during the
// run, the finish action, and a start-up with broken shell-folder values.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/text.h"
#include "setup/build_settings.h"
#include "shellutil/win_owned.h"
#include "tests/e2e/e2e_config.h"
#include "tests/e2e/installation.h"
#include "tests/e2e/wizard_driver.h"

namespace stp::e2e {
namespace {

constexpr char16_t kScratch[] = u"C:\\stp-e2e-install";
constexpr char16_t kRunOnExitCaption[] = u"立即运行软件";
constexpr char16_t kFolderMessage[] = u"无法创建目标文件夹，请重新指定文件夹路径。";
constexpr char16_t kExtractionMessage[] = u"提取文件到目标文件夹时发生错误。";

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

HWND TavorinWindow() { return ::FindWindowW(L"TfrmMain", L"青禾绘板"); }

// Closes a running Tavorin.exe and waits until it has ended.
void CloseTavorin() {
  HWND app = TavorinWindow();
  if (!app) return;
  DWORD id = 0;
  ::GetWindowThreadProcessId(app, &id);
  OwnedFile process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
  ::PostMessageW(app, WM_CLOSE, 0, 0);
  if (process && ::WaitForSingleObject(process.Get(), 10000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.Get(), 99);
  }
}

// The visible message box of the wizard, once it is there.
HWND WaitForMessageBox(const TWizard& wizard, DWORD timeoutMs = 60000) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        for (HWND wnd : TopWindows(wizard.Process().id, u"#32770")) {
          if (::IsWindowVisible(wnd)) box = wnd;
        }
        return box != nullptr;
      },
      timeoutMs);
  return box;
}

struct TBoxLook {
  std::u16string caption;
  std::u16string text;
  int buttons = 0;
  bool icon = false;
  HWND okButton = nullptr;
};

TBoxLook LookAt(HWND box) {
  TBoxLook look;
  look.caption = Text(box);
  for (HWND wnd : Descendants(box)) {
    if (!Shown(wnd)) continue;
    const std::u16string cls = ClassName(wnd);
    if (cls == u"Button") {
      ++look.buttons;
      look.okButton = wnd;
    } else if (cls == u"Static") {
      if ((::GetWindowLongW(wnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        if (::SendMessageW(wnd, STM_GETICON, 0, 0) != 0) look.icon = true;
      } else if (!Text(wnd).empty()) {
        look.text = Text(wnd);
      }
    }
  }
  return look;
}

// The bytes of a program's setup package resource.
std::string PackageResourceOf(const std::u16string& exe) {
  HMODULE module = ::LoadLibraryExW(AsWide(exe), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return {};
  std::string bytes;
  if (HRSRC info = ::FindResourceW(module, L"SetupPackage", L"StpFile")) {
    if (HGLOBAL data = ::LoadResource(module, info)) {
      bytes.assign(static_cast<const char*>(::LockResource(data)), ::SizeofResource(module, info));
    }
  }
  ::FreeLibrary(module);
  return bytes;
}

// The share, 0 to 1, of the progress bar's inside that shows its fill
// colour, along the bar's middle row in a capture of the wizard's window.
double BarFill(const TPicture& picture, HWND window, HWND bar) {
  RECT outer{}, inside{};
  ::GetWindowRect(window, &outer);
  ::GetWindowRect(bar, &inside);
  ::InflateRect(&inside, -2, -2);  // the bar's border
  const COLORREF fill = ::GetSysColor(COLOR_HIGHLIGHT);
  const int y = (inside.top + inside.bottom) / 2 - outer.top;
  if (y < 0 || y >= picture.height || inside.right <= inside.left) return 0;
  int filled = 0;
  for (int x = inside.left - outer.left; x < inside.right - outer.left; ++x) {
    if (x < 0 || x >= picture.width) continue;
    const std::uint8_t* p = &picture.bgr[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    if (p[0] == GetBValue(fill) && p[1] == GetGValue(fill) && p[2] == GetRValue(fill)) ++filled;
  }
  return static_cast<double>(filled) / (inside.right - inside.left);
}

// The part of a window's capture that shows one of its controls, cut to
// the width of four characters of the large heading font.
TPicture Crop(const TPicture& picture, HWND window, HWND control) {
  RECT outer{}, inner{};
  ::GetWindowRect(window, &outer);
  ::GetWindowRect(control, &inner);
  TPicture part;
  part.width = 4 * 16;
  part.height = inner.bottom - inner.top;
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      const int sx = inner.left - outer.left + x, sy = inner.top - outer.top + y;
      const bool inside = sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height;
      for (int c = 0; c < 3; ++c) {
        part.bgr.push_back(
            inside ? picture.bgr[(static_cast<std::size_t>(sy) * picture.width + sx) * 3 + c] : 0);
      }
    }
  }
  return part;
}

// A "Shell Folders" value of the current user replaced by one of another
// type for as long as the object lives.
class TBrokenShellFolder {
 public:
  explicit TBrokenShellFolder(const std::u16string& name) : name_(name) {
    ::RegOpenKeyExW(HKEY_CURRENT_USER,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ | KEY_WRITE, key_.Put());
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    had_ = ::RegQueryValueExW(key_.Get(), AsWide(name_), nullptr, &type,
                              reinterpret_cast<BYTE*>(data), &bytes) == ERROR_SUCCESS &&
           type == REG_SZ;
    if (had_) old_ = FromWide(data);
    const DWORD number = 1;
    ::RegSetValueExW(key_.Get(), AsWide(name_), 0, REG_DWORD,
                     reinterpret_cast<const BYTE*>(&number), sizeof number);
  }
  ~TBrokenShellFolder() {
    if (had_) {
      ::RegSetValueExW(key_.Get(), AsWide(name_), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(AsWide(old_)),
                       static_cast<DWORD>((old_.size() + 1) * sizeof(char16_t)));
    } else {
      ::RegDeleteValueW(key_.Get(), AsWide(name_));
    }
  }
  TBrokenShellFolder(const TBrokenShellFolder&) = delete;
  TBrokenShellFolder& operator=(const TBrokenShellFolder&) = delete;
  bool Valid() const { return static_cast<bool>(key_); }

 private:
  std::u16string name_;
  OwnedKey key_;
  bool had_ = false;
  std::u16string old_;
};

// Every test starts without the product's shortcuts, uninstall entry or
// running program, and with an empty scratch folder that PROGRAMFILES
// points into.
class InstallRun : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    CloseTavorin();
    ::DeleteFileW(AsWide(ShortcutFile(sfDesktop)));
    ::DeleteFileW(AsWide(ShortcutFile(sfQuickLaunch)));
    DeleteUninstallKey();
    RemoveTree(kScratch);
    MakeFolder(ProgramFiles());
  }
  static std::u16string ProgramFiles() { return std::u16string(kScratch) + u"\\Program Files"; }
  static std::u16string DefaultFolder() { return ProgramFiles() + u"\\Tavorin"; }
  // Wine gives a 64-bit program ProgramW6432 as its PROGRAMFILES.
  static TEnvironmentChanges Environment() {
    return {{u"PROGRAMFILES", ProgramFiles()}, {u"ProgramW6432", ProgramFiles()}};
  }

  // From page 1 to page 3, with folder typed into the folder box unless
  // empty.
  static void ReachFolderPage(const TWizard& wizard, const std::u16string& folder = u"") {
    ASSERT_TRUE(wizard.Window()) << "no wizard window";
    for (int page = 1; page < 3; ++page) {
      ASSERT_TRUE(wizard.WaitForPage(page));
      Click(wizard.NextButton());
    }
    ASSERT_TRUE(wizard.WaitForPage(3));
    Settle();
    if (!folder.empty()) wizard.TypeFolder(folder);
    ASSERT_TRUE(WaitUntil([&] { return Enabled(wizard.NextButton()); }))
        << "the wizard does not accept " << Utf8(Text(wizard.FolderBox()));
  }

  static void InstallAndReachFinishPage(const TWizard& wizard, const std::u16string& folder = u"") {
    ReachFolderPage(wizard, folder);
    Click(wizard.NextButton());
    ASSERT_TRUE(WaitUntil([&] { return wizard.VisiblePage() == 4; }, 60000))
        << "page 4 did not show";
    Settle();
  }

  // The installed files are the payload's, byte for byte, and nothing else.
  static void ExpectPayloadIn(const std::u16string& folder) {
    ASSERT_FALSE(Config().payloadDir.empty()) << "no --payload given";
    const std::vector<TFileEntry> expected = ListFiles(Config().payloadDir);
    ASSERT_FALSE(expected.empty());
    const std::vector<TFileEntry> installed = ListFiles(folder);
    ASSERT_EQ(installed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(Utf8(expected[i].path));
      EXPECT_EQ(Utf8(installed[i].path), Utf8(expected[i].path));
      EXPECT_EQ(installed[i].bytes, expected[i].bytes);
      EXPECT_TRUE(FileBytes(folder + u"\\" + installed[i].path) ==
                  FileBytes(Config().payloadDir + u"\\" + expected[i].path))
          << "the bytes differ";
    }
  }

  // The six values of the uninstall entry and no others, sorted by name as
  // UninstallValues gives them: the registry does not keep the order of
  // writing.
  static void ExpectUninstallEntryFor(const std::u16string& folder) {
    const std::u16string target = folder + u"\\";
    const std::vector<TRegValue> expected = {
        {u"DisplayIcon", REG_SZ, target + u"Tavorin.exe"},
        {u"DisplayName", REG_SZ, u"青禾绘板"},
        {u"DisplayVersion", REG_SZ, u"1.46"},
        {u"Publisher", REG_SZ, u"青禾软件工作室"},
        {u"URLInfoAbout", REG_SZ, kUrlInfoAbout},
        {u"UninstallString", REG_SZ, target + u"Uninst.exe"},
    };
    const std::vector<TRegValue> values = UninstallValues();
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(Utf8(expected[i].name));
      EXPECT_EQ(Utf8(values[i].name), Utf8(expected[i].name));
      EXPECT_EQ(values[i].type, expected[i].type);
      EXPECT_EQ(Utf8(values[i].text), Utf8(expected[i].text));
    }
  }

  static void ExpectCompleteInstallation(const std::u16string& folder) {
    ExpectPayloadIn(folder);
    EXPECT_FALSE(Exists(folder + u"\\Tavorin.stp"));
    EXPECT_EQ(Utf8(ResolveShortcut(ShortcutFile(sfDesktop))), Utf8(folder + u"\\Tavorin.exe"));
    // Wine reports Windows 6 or later: no quick-launch shortcut.
    EXPECT_FALSE(Exists(ShortcutFile(sfQuickLaunch)));
    ExpectUninstallEntryFor(folder);
  }
};

TEST_F(InstallRun, InstallsIntoAFolderWithASpaceAndChineseCharacters) {
  // Two of its folders do not exist yet.
  const std::u16string folder = std::u16string(kScratch) + u"\\软件\\Program Files\\青禾 绘板";
  TWizard wizard(Environment());
  ASSERT_TRUE(wizard.Window());
  const TPicture welcome = wizard.Screenshot(u"install_page1");
  ASSERT_NO_FATAL_FAILURE(InstallAndReachFinishPage(wizard, folder));

  // Page 4: "完 成" enabled, Back and Cancel hidden and still disabled, the
  // bar gone, the banner moved over from page 1.
  HWND next = wizard.NextButton();
  EXPECT_EQ(Utf8(Text(next)), Utf8(kFinishCaption));
  EXPECT_TRUE(Shown(next) && Enabled(next));
  for (const char16_t* caption : {kBackCaption, kCancelCaption}) {
    HWND button = wizard.Button(caption);
    EXPECT_FALSE(Shown(button)) << Utf8(caption);
    EXPECT_FALSE(Enabled(button)) << Utf8(caption);
  }
  EXPECT_FALSE(Shown(
      FindControlIf(wizard.Window(), [](HWND w) { return ClassName(w) == u"msctls_progress32"; })));
  HWND runOnExit = wizard.Button(kRunOnExitCaption);
  EXPECT_TRUE(Shown(runOnExit));
  EXPECT_TRUE(wizard.Checked(runOnExit));
  const TPicture finish = wizard.Screenshot(u"page4_finish");
  ASSERT_EQ(finish.width, welcome.width);
  ASSERT_EQ(finish.height, welcome.height);
  RECT frame{};
  ::GetWindowRect(wizard.Window(), &frame);
  POINT origin{0, 0};
  ::ClientToScreen(wizard.Window(), &origin);
  const int left = origin.x - frame.left, top = origin.y - frame.top;
  int differing = 0;
  for (int y = top; y < top + 308; ++y) {
    for (int x = left; x < left + 160; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * finish.width + x) * 3;
      for (int c = 0; c < 3; ++c) differing += welcome.bgr[at + c] != finish.bgr[at + c];
    }
  }
  EXPECT_EQ(differing, 0) << "the banner on page 4 differs from page 1's";
  EXPECT_GT(DifferentShare(welcome, finish), 0.01);
  // Chinese text drew: two headings of as many characters look different
  // (missing glyphs would draw as the same row of boxes).
  EXPECT_GT(
      DifferentShare(
          Crop(finish, wizard.Window(), FindControl(wizard.Window(), u"Static", u"青禾绘板")),
          Crop(finish, wizard.Window(), FindControl(wizard.Window(), u"Static", u"安装成功。"))),
      0.05);

  ExpectCompleteInstallation(folder);

  // Closing page 4 ends the wizard without the finish action.
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
  Settle();
  EXPECT_FALSE(TavorinWindow()) << "the program was started";
}

TEST_F(InstallRun, FinishStartsTheProgramOnlyWhenAsked) {
  for (bool runOnExit : {true, false}) {
    SCOPED_TRACE(runOnExit ? "立即运行软件 checked" : "立即运行软件 unchecked");
    Clean();
    TWizard wizard(Environment());
    ASSERT_NO_FATAL_FAILURE(InstallAndReachFinishPage(wizard));
    HWND box = wizard.Button(kRunOnExitCaption);
    if (!runOnExit) {
      Click(box);
      ASSERT_TRUE(WaitUntil([&] { return !wizard.Checked(box); }));
    }
    const ULONGLONG pressed = ::GetTickCount64();
    Click(wizard.NextButton());
    // The window goes at once; the program ends after its waits.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(wizard.Window()); }, 2000));
    const std::optional<DWORD> exit = wizard.WaitForExit();
    const ULONGLONG lasted = ::GetTickCount64() - pressed;
    EXPECT_EQ(exit, DWORD{0});
    EXPECT_GE(lasted, 1000u) << "the wizard ended without its eleven waits";
    if (runOnExit) {
      EXPECT_TRUE(WaitUntil([] { return TavorinWindow() != nullptr; }, 20000))
          << "Tavorin.exe did not start";
      CloseTavorin();
    } else {
      ::Sleep(2000);
      EXPECT_FALSE(TavorinWindow()) << "Tavorin.exe started unasked";
    }
    ExpectCompleteInstallation(DefaultFolder());
  }
}

TEST_F(InstallRun, AFolderThatCannotBeCreatedLeavesPageThreeAsItWas) {
  TWizard wizard(Environment());
  ASSERT_NO_FATAL_FAILURE(ReachFolderPage(wizard, u"C:\\bad|name"));
  Click(wizard.NextButton());
  HWND box = WaitForMessageBox(wizard);
  ASSERT_TRUE(box) << "no message";
  const TBoxLook look = LookAt(box);
  EXPECT_EQ(Utf8(look.caption), "安装向导");
  EXPECT_EQ(Utf8(look.text), Utf8(kFolderMessage));
  EXPECT_EQ(look.buttons, 1);
  EXPECT_FALSE(look.icon);
  // Centred on the screen.
  RECT rc{};
  ::GetWindowRect(box, &rc);
  EXPECT_NEAR((rc.left + rc.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 2);
  EXPECT_NEAR((rc.top + rc.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 2);
  SavePng(CaptureWindow(box), Config().screenshotDir + u"\\folder_message.png");
  Click(look.okButton);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
  Settle();

  EXPECT_EQ(wizard.VisiblePage(), 3);
  EXPECT_EQ(Utf8(wizard.NextCaption()), Utf8(kInstallCaption));
  EXPECT_EQ(Utf8(Text(wizard.FolderBox())), "C:\\bad|name");
  for (const char16_t* caption : {kInstallCaption, kBackCaption, kCancelCaption, kBrowseCaption}) {
    HWND button = wizard.Button(caption);
    EXPECT_TRUE(Shown(button) && Enabled(button)) << Utf8(caption);
  }
  EXPECT_FALSE(Shown(
      FindControlIf(wizard.Window(), [](HWND w) { return ClassName(w) == u"msctls_progress32"; })));
  EXPECT_TRUE(FolderIsEmpty(ProgramFiles()));

  // The user corrects the folder and installs.
  wizard.TypeFolder(DefaultFolder());
  Click(wizard.NextButton());
  ASSERT_TRUE(WaitUntil([&] { return wizard.VisiblePage() == 4; }, 60000));
  ExpectCompleteInstallation(DefaultFolder());
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

TEST_F(InstallRun, ADamagedPackageEndsWithTheExtractionMessageAndStays) {
  if (Config().damagedSetupExe.empty()) GTEST_SKIP() << "no --damaged-setup given";
  TWizard wizard(Environment(), u"", Config().damagedSetupExe);
  ASSERT_NO_FATAL_FAILURE(ReachFolderPage(wizard));
  Click(wizard.NextButton());
  HWND box = WaitForMessageBox(wizard);
  ASSERT_TRUE(box) << "no message";
  const TBoxLook look = LookAt(box);
  EXPECT_EQ(Utf8(look.caption), "安装向导");
  EXPECT_EQ(Utf8(look.text), Utf8(kExtractionMessage));
  EXPECT_EQ(look.buttons, 1);
  EXPECT_TRUE(look.icon);
  SavePng(CaptureWindow(box), Config().screenshotDir + u"\\extraction_message.png");
  Click(look.okButton);
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});

  // The package file stays as it was written: the resource, unchanged.
  const std::string package = PackageResourceOf(Config().damagedSetupExe);
  ASSERT_FALSE(package.empty());
  EXPECT_TRUE(FileBytes(DefaultFolder() + u"\\Tavorin.stp") == package);
  EXPECT_FALSE(Exists(ShortcutFile(sfDesktop)));
  EXPECT_FALSE(UninstallKeyExists());
}

TEST_F(InstallRun, ClosingDuringTheRunLetsItFinishThenEnds) {
  TWizard wizard(Environment());
  ASSERT_NO_FATAL_FAILURE(ReachFolderPage(wizard));
  // Both land in the queue in this order: the close request waits there
  // until the run processes messages.
  Click(wizard.NextButton());
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(60000), DWORD{0});
  ExpectCompleteInstallation(DefaultFolder());
  Settle();
  EXPECT_FALSE(TavorinWindow()) << "the finish action ran";
}

TEST_F(InstallRun, ALongRunShowsItsProgressAndHoldsThePackageFileShut) {
  if (Config().largeSetupExe.empty()) GTEST_SKIP() << "no --large-setup given";
  TWizard wizard(Environment(), u"", Config().largeSetupExe);
  ASSERT_NO_FATAL_FAILURE(ReachFolderPage(wizard));
  HWND bar =
      FindControlIf(wizard.Window(), [](HWND w) { return ClassName(w) == u"msctls_progress32"; });
  ASSERT_TRUE(bar);
  ASSERT_FALSE(Shown(bar));
  const std::u16string package = DefaultFolder() + u"\\Tavorin.stp";
  Click(wizard.NextButton());

  // The wizard answers no messages while it unpacks: only the screen, the
  // window manager's state and the files tell how far it is.
  bool seen = false;
  bool packageChecked = false;
  double bestFill = 0;
  TPicture midway;
  const ULONGLONG end = ::GetTickCount64() + 120000;
  while (::GetTickCount64() < end) {
    const bool shown = Shown(bar);
    if (!shown && seen) break;
    if (!shown) continue;
    seen = true;
    if (!packageChecked && Exists(package)) {
      // Nobody can read, replace or delete the package while it is unpacked.
      packageChecked = true;
      OwnedFile other(::CreateFileW(AsWide(package), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      EXPECT_FALSE(other) << "the package file could be opened during the run";
      EXPECT_FALSE(::DeleteFileW(AsWide(package))) << "the package file could be deleted";
    }
    TPicture picture = CaptureWindow(wizard.Window());
    const double fill = BarFill(picture, wizard.Window(), bar);
    if (fill > 0.05 && fill < 0.95 && std::abs(fill - 0.5) < std::abs(bestFill - 0.5)) {
      bestFill = fill;
      midway = std::move(picture);
    }
  }
  EXPECT_TRUE(seen) << "the progress bar never showed";
  EXPECT_TRUE(packageChecked) << "the package file was never seen";
  ASSERT_GT(bestFill, 0.0) << "no capture caught the bar part-way";
  SavePng(midway, Config().screenshotDir + u"\\page3_progress.png");
  ASSERT_TRUE(WaitUntil([&] { return wizard.VisiblePage() == 4; }, 60000));
  EXPECT_FALSE(Exists(package));
  RequestClose(wizard.Window());
  EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
}

TEST_F(InstallRun, StartsWhenAShellFoldersValueIsNotText) {
  for (const char16_t* name : {u"AppData", u"Desktop"}) {
    SCOPED_TRACE(Utf8(name));
    TBrokenShellFolder broken(name);
    ASSERT_TRUE(broken.Valid());
    TWizard wizard(Environment());
    ASSERT_NO_FATAL_FAILURE(ReachFolderPage(wizard));
    EXPECT_EQ(Utf8(Text(wizard.FolderBox())), Utf8(DefaultFolder()));
    Click(wizard.Button(kCancelCaption));
    EXPECT_EQ(wizard.WaitForExit(), DWORD{0});
  }
}

}  // namespace
}  // namespace stp::e2e
