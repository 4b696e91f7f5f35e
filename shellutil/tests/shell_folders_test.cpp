// Shell folders and shortcuts on Wine's real registry, files and shell link
// object. The prefix's own "Shell Folders" values are pointed at a scratch
// folder and put back afterwards.
#include "shellutil/shell_folders.h"

#include <windows.h>
// After windows.h, which they need.
#include <gtest/gtest.h>
#include <objidl.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "common/errors.h"
#include "shellutil/tests/test_support.h"

namespace stp {
namespace {

using namespace stp::testing;

// The same path holds user values under HKEY_CURRENT_USER (SetUser) and machine values under
// HKEY_LOCAL_MACHINE (SetCommon).
constexpr char16_t kShellFolders[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Appended to the AppData folder to form the quick-launch folder; when AppData is missing,
// sfQuickLaunch gives this text alone.
constexpr char16_t kQuickLaunch[] = u"\\Microsoft\\Internet Explorer\\Quick Launch";
constexpr char16_t kProduct[] = u"青禾绘板";
// What ResolveShortcut returns for any link it cannot read; tests compare against it instead of an
// empty string.
constexpr char16_t kUnresolved[] = u"unable to resolve link";

class ShellFoldersTest : public ::testing::Test {
 protected:
  // The shell writes the real folders back into "Shell Folders" when it
  // first looks them up (the shell link object does so on its first
  // SetPath); that happens here, before the tests point them elsewhere.
  static void SetUpTestSuite() {
    // Filled by each call but never read; only the rewrite of "Shell Folders" matters here.
    wchar_t path[MAX_PATH];
    for (int folder : {CSIDL_DESKTOPDIRECTORY, CSIDL_APPDATA, CSIDL_SENDTO, CSIDL_STARTMENU,
                       CSIDL_STARTUP, CSIDL_COMMON_DESKTOPDIRECTORY}) {
      ::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path);
    }
    ComPtr<IShellLinkW> shellLink;
    ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                             __uuidof(IShellLinkW), shellLink.PutVoid())));
    shellLink->SetPath(L"C:\\windows\\notepad.exe");
  }

  // Every value a test may touch is saved, including names the prefix may not have, so each one is
  // put back or removed after the test.
  void SetUp() override {
    for (const char16_t* name : {u"Desktop", u"AppData", u"SendTo", u"Start Menu", u"Startup",
                                 u"QuickLaunch", u"quicklaunch", u"NoSuchFolder"}) {
      saved_.push_back(std::make_unique<SavedRegValue>(HKEY_CURRENT_USER, kShellFolders, name));
    }
    for (const char16_t* name : {u"Common Desktop", u"Common QuickLaunch"}) {
      saved_.push_back(std::make_unique<SavedRegValue>(HKEY_LOCAL_MACHINE, kShellFolders, name));
    }
    // All folders live in the scratch folder; by default only Desktop, AppData and Common Desktop
    // point at them, while SendTo keeps the prefix's value until LinkInto sets it.
    userDesktop_ = scratch_.MakeFolder(u"用户\\桌面");
    commonDesktop_ = scratch_.MakeFolder(u"公用\\桌面");
    appData_ = scratch_.MakeFolder(u"用户\\应用数据");
    // Matches GetShellFolder(sfQuickLaunch): the AppData folder followed by kQuickLaunch.
    quickLaunch_ = scratch_.MakeFolder(u"用户\\应用数据" + std::u16string(kQuickLaunch));
    program_ = scratch_.MakeFile(u"程序\\青禾绘板\\Tavorin.exe");
    // Kept with its trailing backslash, the form FindInstalledFolder returns.
    programFolder_ = scratch_.Path() + u"\\程序\\青禾绘板\\";
    oldProgram_ = scratch_.MakeFile(u"旧版\\Tavorin.exe");
    oldProgramFolder_ = scratch_.Path() + u"\\旧版\\";
    SetUser(u"Desktop", userDesktop_);
    SetUser(u"AppData", appData_);
    SetCommon(u"Common Desktop", commonDesktop_);
  }

  static void SetUser(const std::u16string& name, const std::u16string& value) {
    SetRawString(HKEY_CURRENT_USER, kShellFolders, name, value);
  }
  static void SetCommon(const std::u16string& name, const std::u16string& value) {
    SetRawString(HKEY_LOCAL_MACHINE, kShellFolders, name, value);
  }
  // A shortcut written through the code under test into any folder.
  void LinkInto(const std::u16string& folder, const std::u16string& target) {
    // Pointing SendTo at the folder lets CreateShortcut write there through sfSendTo, so the link
    // lands at folder\\青禾绘板.lnk.
    SetUser(u"SendTo", folder);
    CreateShortcut(target, kProduct, sfSendTo);
    ASSERT_TRUE(FileExists(folder + u"\\青禾绘板.lnk"));
  }
  // Gives the file a .lnk name but 14 bytes of plain text, so the shell link object cannot load
  // it.
  static void WriteGarbage(const std::u16string& file) {
    OwnedFile handle(
        ::CreateFileW(AsWide(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(handle.Valid());
    DWORD written = 0;
    ::WriteFile(handle.Get(), "not a shortcut", 14, &written, nullptr);
  }

  // Declared first so the registry is put back after the files are gone.
  std::vector<std::unique_ptr<SavedRegValue>> saved_;
  // ScratchFolder adds the process id to the name, so test processes running side by side get
  // separate folders.
  ScratchFolder scratch_{u"stp_shell_folders"};
  std::u16string userDesktop_, commonDesktop_, appData_, quickLaunch_;
  std::u16string program_, programFolder_, oldProgram_, oldProgramFolder_;
};

TEST_F(ShellFoldersTest, GetShellFolderReadsEachKind) {
  SetUser(u"Desktop", u"C:\\用户\\桌面");
  SetUser(u"AppData", u"C:\\用户\\Application Data");
  SetUser(u"SendTo", u"C:\\用户\\发送到");
  SetUser(u"Start Menu", u"C:\\用户\\「开始」菜单");
  SetUser(u"Startup", u"C:\\用户\\「开始」菜单\\程序\\启动");
  // Kinds 5, -1 and 1000 are outside the named kinds and must give "" without throwing.
  const struct {
    int kind;
    std::u16string folder;
  } cases[] = {
      {sfDesktop, u"C:\\用户\\桌面"},
      {sfQuickLaunch, u"C:\\用户\\Application Data" + std::u16string(kQuickLaunch)},
      {sfSendTo, u"C:\\用户\\发送到"},
      {sfStartMenu, u"C:\\用户\\「开始」菜单"},
      {sfStartup, u"C:\\用户\\「开始」菜单\\程序\\启动"},
      {5, u""},
      {-1, u""},
      {1000, u""},
  };
  for (const auto& c : cases) {
    // Compared as UTF-8 text so a failure prints readable paths.
    EXPECT_EQ(ToUtf8(GetShellFolder(static_cast<TShellFolderKind>(c.kind))), ToUtf8(c.folder))
        << "kind " << c.kind;
  }
}

TEST_F(ShellFoldersTest, QuickLaunchKeepsItsSuffixWithoutAppData) {
  // With AppData gone, quick launch gives the suffix on an empty prefix, while Desktop with no
  // value gives "".
  DeleteRawValue(HKEY_CURRENT_USER, kShellFolders, u"AppData");
  EXPECT_EQ(GetShellFolder(sfQuickLaunch), kQuickLaunch);
  DeleteRawValue(HKEY_CURRENT_USER, kShellFolders, u"Desktop");
  EXPECT_EQ(GetShellFolder(sfDesktop), u"");
}

TEST_F(ShellFoldersTest, WrongTypeRaises) {
  const DWORD number = 3;
  SetRawValue(HKEY_CURRENT_USER, kShellFolders, u"Desktop", REG_DWORD, &number, sizeof number);
  // A REG_DWORD where a string is expected makes both functions throw the registry error.
  EXPECT_THROW(GetShellFolder(sfDesktop), ERegistryError);
  EXPECT_THROW(FindInstalledFolder(kProduct, u"Desktop"), ERegistryError);
}

TEST_F(ShellFoldersTest, ShortcutsResolveToTheirTarget) {
  CreateShortcut(program_, kProduct, sfDesktop);
  const std::u16string link = userDesktop_ + u"\\青禾绘板.lnk";
  ASSERT_TRUE(FileExists(link));
  // ResolveShortcut returns the target's full path.
  EXPECT_EQ(ResolveShortcut(link), program_);

  // The working folder is the target's folder with its backslash.
  ComPtr<IShellLinkW> shellLink;
  ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           __uuidof(IShellLinkW), shellLink.PutVoid())));
  ComPtr<IPersistFile> file;
  // The link is loaded through the IPersistFile side of the same object, then read through
  // IShellLinkW.
  ASSERT_TRUE(SUCCEEDED(shellLink.As(file)));
  ASSERT_TRUE(SUCCEEDED(file->Load(AsWide(link), STGM_READ)));
  wchar_t folder[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(shellLink->GetWorkingDirectory(folder, MAX_PATH)));
  // programFolder_ ends with a backslash, the form expected for the working folder.
  EXPECT_EQ(FromWide(folder), programFolder_);

  // Writing again replaces the shortcut.
  CreateShortcut(oldProgram_, kProduct, sfDesktop);
  // Same link file, new target: CreateShortcut overwrites the existing link.
  EXPECT_EQ(ResolveShortcut(link), oldProgram_);
}

TEST_F(ShellFoldersTest, LinkFileNameDropsPathAndExtension) {
  // Shows that ".46" counts as an extension, so "V1.46" becomes "V1", and that a folder part in
  // the name is dropped.
  const struct {
    const char16_t* linkName;
    const char16_t* file;
  } cases[] = {
      {u"青禾绘板", u"青禾绘板.lnk"},
      {u"青禾绘板 V1.46", u"青禾绘板 V1.lnk"},
      {u"青禾绘板.exe", u"青禾绘板.lnk"},
      {u"D:\\某处\\青禾绘板.txt", u"青禾绘板.lnk"},
  };
  for (const auto& c : cases) {
    CreateShortcut(program_, c.linkName, sfDesktop);
    const std::u16string file = userDesktop_ + u"\\" + c.file;
    EXPECT_TRUE(FileExists(file)) << ToUtf8(c.linkName);
    EXPECT_EQ(ResolveShortcut(file), program_);
    ::DeleteFileW(AsWide(file));
  }
}

TEST_F(ShellFoldersTest, SubFolderIsUsedButNeverCreated) {
  // The subfolder is made here first, because CreateShortcut only uses one that exists.
  scratch_.MakeFolder(u"用户\\桌面\\工具");
  CreateShortcut(program_, kProduct, sfDesktop, u"工具");
  EXPECT_TRUE(FileExists(userDesktop_ + u"\\工具\\青禾绘板.lnk"));

  // A missing subfolder neither throws nor gets created, and the link does not fall back to the
  // desktop itself.
  EXPECT_NO_THROW(CreateShortcut(program_, kProduct, sfDesktop, u"不存在"));
  EXPECT_FALSE(FolderExists(userDesktop_ + u"\\不存在"));
  EXPECT_FALSE(FileExists(userDesktop_ + u"\\青禾绘板.lnk"));
}

TEST_F(ShellFoldersTest, UnknownFolderWritesNothing) {
  // Counts every file and folder below, recursively; an unchanged count shows nothing was written.
  const auto countFiles = [](const std::u16string& folder) {
    return std::distance(std::filesystem::recursive_directory_iterator(ToPath(folder)),
                         std::filesystem::recursive_directory_iterator());
  };
  const auto before = countFiles(scratch_.Path());
  // Kind 5 has no folder, so no link is written.
  EXPECT_NO_THROW(CreateShortcut(program_, kProduct, static_cast<TShellFolderKind>(5)));
  DeleteRawValue(HKEY_CURRENT_USER, kShellFolders, u"Desktop");
  // With the Desktop value deleted the folder is empty, and again nothing is written.
  EXPECT_NO_THROW(CreateShortcut(program_, kProduct, sfDesktop));
  EXPECT_EQ(countFiles(scratch_.Path()), before);
  // Without the empty-folder stop the link would land at the drive's root.
  EXPECT_FALSE(FileExists(u"\\青禾绘板.lnk"));
}

TEST_F(ShellFoldersTest, FindsQuickLaunchShortcut) {
  CreateShortcut(program_, kProduct, sfQuickLaunch);
  ASSERT_TRUE(FileExists(quickLaunch_ + u"\\青禾绘板.lnk"));
  // The quick-launch link for the product resolves to program_, so the result is its folder with a
  // trailing backslash.
  EXPECT_EQ(FindInstalledFolder(kProduct, u"QuickLaunch"), programFolder_);
  // A product with no link there gives "".
  EXPECT_EQ(FindInstalledFolder(u"其他产品", u"QuickLaunch"), u"");
}

TEST_F(ShellFoldersTest, QuickLaunchHasNoCommonFolder) {
  LinkInto(commonDesktop_, program_);
  // Even with a Common QuickLaunch value naming a folder that holds the link, the quick-launch
  // lookup gives "": only the user side is searched.
  SetCommon(u"Common QuickLaunch", commonDesktop_);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"QuickLaunch"), u"");
}

// Desktop is searched in the user folder first, then in Common Desktop.
TEST_F(ShellFoldersTest, DesktopTriesUserThenCommon) {
  const std::u16string userLink = userDesktop_ + u"\\青禾绘板.lnk";
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), u"") << "no shortcut anywhere";

  // LinkInto writes through SendTo, so the common desktop gets a link without CreateShortcut
  // handling common folders.
  LinkInto(commonDesktop_, oldProgram_);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), oldProgramFolder_) << "common only";

  CreateShortcut(program_, kProduct, sfDesktop);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), programFolder_) << "user wins";

  WriteGarbage(userLink);
  // An unreadable user link resolves to kUnresolved, and the lookup moves on to the common desktop
  // instead of using that text.
  EXPECT_EQ(ResolveShortcut(userLink), kUnresolved);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), oldProgramFolder_)
      << "an unresolvable user shortcut falls through to the common one";

  // With the user link unreadable and the common value removed, nothing is found.
  DeleteRawValue(HKEY_LOCAL_MACHINE, kShellFolders, u"Common Desktop");
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), u"");
}

TEST_F(ShellFoldersTest, LetterCaseVariantIsAShellFoldersValue) {
  // Quick launch holds one shortcut; the value named "quicklaunch" another.
  CreateShortcut(program_, kProduct, sfQuickLaunch);
  // A second folder holding a link to the old program, so the two names give different answers.
  const std::u16string other = scratch_.MakeFolder(u"另一个");
  LinkInto(other, oldProgram_);
  // Only the exact name "QuickLaunch" means the quick-launch folder; "quicklaunch" is looked up as
  // an ordinary value, which does not exist yet.
  EXPECT_EQ(FindInstalledFolder(kProduct, u"quicklaunch"), u"") << "no such value yet";
  SetUser(u"quicklaunch", other);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"quicklaunch"), oldProgramFolder_);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"QuickLaunch"), programFolder_);
}

TEST_F(ShellFoldersTest, MissingValuesFindNothing) {
  // An unknown value name and an empty one both give "".
  EXPECT_EQ(FindInstalledFolder(kProduct, u"NoSuchFolder"), u"");
  EXPECT_EQ(FindInstalledFolder(kProduct, u""), u"");
  // A folder value that names a missing folder.
  SetUser(u"Desktop", scratch_.Path() + u"\\不存在");
  // A value naming a folder that does not exist gives "".
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), u"");
}

TEST_F(ShellFoldersTest, TargetWithoutBackslashFindsNothing) {
  // A shortcut to a bare name resolves to a text with no folder part.
  ComPtr<IShellLinkW> shellLink;
  ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           __uuidof(IShellLinkW), shellLink.PutVoid())));
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(shellLink.As(file)));
  const std::u16string link = userDesktop_ + u"\\青禾绘板.lnk";
  // Saved with no target set; the test requires only that what it resolves to has no backslash.
  ASSERT_TRUE(SUCCEEDED(file->Save(AsWide(link), FALSE)));
  const std::u16string resolved = ResolveShortcut(link);
  // Such a target has no folder part, and FindInstalledFolder gives "" for it.
  EXPECT_EQ(resolved.find(u'\\'), std::u16string::npos) << ToUtf8(resolved);
  EXPECT_EQ(FindInstalledFolder(kProduct, u"Desktop"), u"");
}

TEST_F(ShellFoldersTest, UnreadableShortcutsDoNotResolve) {
  EXPECT_EQ(ResolveShortcut(userDesktop_ + u"\\不存在.lnk"), kUnresolved);
  const std::u16string garbage = userDesktop_ + u"\\坏的.lnk";
  WriteGarbage(garbage);
  EXPECT_EQ(ResolveShortcut(garbage), kUnresolved);
  // An empty path resolves to the same text as an unreadable file.
  EXPECT_EQ(ResolveShortcut(u""), kUnresolved);
}

// With both roots redirected to empty scratch keys, every "Shell Folders"
// key is missing.
TEST_F(ShellFoldersTest, MissingKeysFindNothing) {
  // Lives under the current user's scratch key and is deleted before and after the test.
  const std::u16string fake = u"Software\\StpShellUtilTest\\Roots";
  DeleteRawTree(HKEY_CURRENT_USER, u"Software\\StpShellUtilTest");
  // The links are made while the real roots are in place, so the empty results below come only
  // from the missing keys.
  CreateShortcut(program_, kProduct, sfDesktop);
  CreateShortcut(program_, kProduct, sfQuickLaunch);
  OwnedKey user, machine;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(fake + u"\\User"), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, user.Put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(fake + u"\\Machine"), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, machine.Put(), nullptr),
            ERROR_SUCCESS);
  // RegOverridePredefKey maps the predefined root to the given key for this process, so both roots
  // used by the code under test land in empty scratch subkeys.
  ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, user.Get()), ERROR_SUCCESS);
  ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.Get()), ERROR_SUCCESS);
  std::u16string quickLaunch, desktop, foundQuick, foundDesktop;
  // Any exception restores both roots before it is rethrown, or later tests in the process would
  // keep reading the scratch keys.
  try {
    quickLaunch = GetShellFolder(sfQuickLaunch);
    desktop = GetShellFolder(sfDesktop);
    foundQuick = FindInstalledFolder(kProduct, u"QuickLaunch");
    foundDesktop = FindInstalledFolder(kProduct, u"Desktop");
  } catch (...) {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    throw;
  }
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  // No AppData value under the redirected root, so quick launch is the suffix alone.
  EXPECT_EQ(quickLaunch, kQuickLaunch);
  EXPECT_EQ(desktop, u"");
  EXPECT_EQ(foundQuick, u"");
  EXPECT_EQ(foundDesktop, u"");
  // GetShellFolder opens its Explorer key with creation.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER,
                        fake + u"\\User\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"));
  // No key appears on the machine side: only the user side is opened with creation.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, fake + u"\\Machine\\Software"));
  // The handles are closed before their tree is deleted.
  user.Reset();
  machine.Reset();
  DeleteRawTree(HKEY_CURRENT_USER, u"Software\\StpShellUtilTest");
}

}  // namespace
}  // namespace stp
