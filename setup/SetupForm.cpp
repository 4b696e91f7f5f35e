/*
 * Builds and runs a four-page setup wizard: welcome, licence, destination folder and finish, held
 * in pnlStep1, pnlStep2, pnlStep3 and pnlStep4. FPageNo is the only page state: the buttons change
 * it, and the idle handler shows the matching panel and buttons. The Next button's caption, set
 * from FPageNo, decides what Next does. On the folder page Next stays disabled until the
 * free-space label shows. Installing creates the folder, unpacks the package with a progress bar,
 * then adds shortcuts and registry values.
 */
#include "setup/SetupForm.h"

#include <shellapi.h>
#include <shlobj.h>

#include <exception>
#include <utility>

#include "common/errors.h"
#include "common/text.h"
#include "package/extractor.h"
#include "package/file_system.h"
#include "package/package_paths.h"
#include "setup/package_file.h"
#include "setup/product.h"
#include "setup/target_folder.h"
#include "setup/ui/picture.h"
#include "shellutil/info_box.h"
#include "shellutil/registry.h"
#include "shellutil/shell_folders.h"
#include "shellutil/size_text.h"
#include "shellutil/system_info.h"

namespace stp {

using namespace ui;

namespace {

// Item lists handed out by the shell are freed with the task allocator.
struct PidlTraits {
  // Null is the empty value, and only non-null lists reach CoTaskMemFree.
  static PIDLIST_ABSOLUTE Empty() { return nullptr; }
  static bool Valid(PIDLIST_ABSOLUTE p) { return p != nullptr; }
  static void Close(PIDLIST_ABSOLUTE p) { ::CoTaskMemFree(p); }
};
using OwnedPidl = Owned<PIDLIST_ABSOLUTE, PidlTraits>;

// Height of every page panel; the separator Bevel1 sits just below it, above the button row at y
// 323.
constexpr int kPageHeight = 308;
constexpr int kHeaderHeight = 56;

// Reads the licence as UTF-8 from an RCDATA resource of this executable; a missing resource gives
// empty text and an empty licence box.
std::u16string LoadLicenceText() {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC info = ::FindResourceW(module, kLicenceResource, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return u"";
  HGLOBAL data = ::LoadResource(module, info);
  if (!data) return u"";
  return FromUtf8(std::string_view(static_cast<const char*>(::LockResource(data)),
                                   ::SizeofResource(module, info)));
}

// The first call returns the size including the terminating null, the second the length without
// it; a 16-character value gives size 17 and length 16. A failure returns 0. A length not below
// size, as when the value grew between the calls, also ends as empty text.
std::u16string EnvironmentVariable(const wchar_t* name) {
  DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return u"";
  std::u16string value(size, u'\0');
  DWORD length = ::GetEnvironmentVariableW(name, reinterpret_cast<wchar_t*>(value.data()), size);
  value.resize(length < size ? length : 0);
  return value;
}

// The folder of an earlier installation that a shortcut of the given kind
// points to. A "Shell Folders" value of a type other than text makes the
// lookup raise; at start-up that only means nothing was found there.
std::u16string EarlierInstallationFolder(const std::u16string& FolderKind) {
  try {
    return FindInstalledFolder(kProductName, FolderKind);
  } catch (const ERegistryError&) {
    return u"";
  }
}

// Creates Folder with every missing parent; false when it does not exist
// afterwards.
bool CreateTargetFolder(const std::u16string& Folder) {
  // An existing folder is accepted without calling EnsureFolder. After EnsureFolder, the result
  // rests on whether the folder now exists.
  if (FolderExists(Folder)) return true;
  try {
    EnsureFolder(Folder);
  } catch (const EError&) {
    return false;
  }
  return FolderExists(Folder);
}

}  // namespace

// Shows the folder picker rooted at the drives folder and returns the chosen file-system path. It
// returns empty text on cancel or when the choice has no path. Both item lists are freed by
// OwnedPidl.
std::u16string BrowseFolder(HWND Owner, const std::u16string& Title) {
  OwnedPidl root;
  // Without the drives folder the dialog starts at the desktop instead.
  ::SHGetSpecialFolderLocation(Owner, CSIDL_DRIVES, root.Put());
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = Owner;
  info.pidlRoot = root.Get();
  info.pszDisplayName = displayName;
  info.lpszTitle = AsWide(Title);
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  OwnedPidl chosen(::SHBrowseForFolderW(&info));
  if (!chosen) return u"";
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(chosen.Get(), path)) return u"";
  return FromWide(path);
}

// Opens the file through the shell and hands the started process's handle to the caller; on
// failure the result is empty.
OwnedProcess LaunchFile(const std::u16string& FileName, const std::u16string& Parameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = AsWide(FileName);
  info.lpParameters = AsWide(Parameters);
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info)) return OwnedProcess();
  return OwnedProcess(info.hProcess);
}

// The form compares this with 6 for its Vista cut-off.
int WindowsMajorVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ::GetVersionExW(&info);
  return static_cast<int>(info.dwMajorVersion);
}

// The Tahoma fonts are 8 points converted to pixels, while the 宋体 fonts take 16 and 12 as given.
TForm1::TForm1(TApplication& Application)
    : TForm(Application),
      fontTahoma(u"Tahoma", PointsToPixels(8), false),
      fontTahomaBold(u"Tahoma", PointsToPixels(8), true),
      fontLarge(u"宋体", 16, true),
      fontBody(u"宋体", 12, false),
      ApplicationEvents1(Application) {}

void TForm1::Create() {
  TForm::Create({.className = u"TForm1",
                 .caption = u"安装向导 - 青禾绘板",
                 .width = 503,
                 .height = 398,
                 .color = clBtnFace,
                 .font = &fontTahoma,
                 .iconName = kIconResource});

  // The creation order is the tab order of the window's direct children.
  btnNext.Create(
      {.parent = this, .bounds = {330, 323, 77, 22}, .caption = u"下一步", .font = &fontTahoma});
  CreateWelcomePage();
  CreateFolderPage();
  CreateLicencePage();
  CreateFinishPage();
  CreateStrip();

  btnNext.OnClick = [this] { btnNextClick(); };
  btnPrev.OnClick = [this] { btnPrevClick(); };
  btnClose.OnClick = [this] { btnCloseClick(); };
  btnBrowse.OnClick = [this] { btnBrowseClick(); };
  // Attached before FormCreate, because FormCreate's SetText on the folder box needs this handler
  // to set the free-space label for the starting folder.
  editSetupDir.OnChange = [this] { editSetupDirChange(); };
  // Pages and buttons follow FPageNo only through this idle handler, so a page change appears once
  // the message queue goes idle.
  ApplicationEvents1.OnIdle = [this] { ApplicationEvents1Idle(); };

  FormCreate();
  CenterOnDesktop();
}

// Lays out the header shared by the licence and folder pages. Header and Line are both
// top-aligned, so the line stacks under the 56-pixel header; the picture sits at the header's
// right.
void TForm1::CreateHeader(TPanel& Page, TPanel& Header, TLabel& Title,
                          const std::u16string& Caption, TImage& Picture, TBevel& Line) {
  Header.Create({.parent = &Page,
                 .bounds = {0, 0, 0, kHeaderHeight},
                 .color = clCream,
                 .align = TAlign::alTop});
  Title.Create(
      {.parent = &Header, .left = 16, .top = 20, .caption = Caption, .font = &fontTahomaBold});
  Picture.Create({.parent = &Header,
                  .bounds = {0, 0, 67, kHeaderHeight},
                  .align = TAlign::alRight,
                  .center = true});
  Picture.SetPicture(LoadBitmapResource(kHeaderResource));
  Line.Create({.parent = &Page, .bounds = {0, kHeaderHeight, 0, 2}, .align = TAlign::alTop});
}

// Step 1 is the only page created visible; its version label gets its text in FormCreate.
void TForm1::CreateWelcomePage() {
  pnlStep1.Create(
      {.parent = this, .bounds = {0, 0, 0, kPageHeight}, .color = clWhite, .align = TAlign::alTop});
  Image1.Create({.parent = &pnlStep1, .bounds = {0, 0, 160, kPageHeight}, .align = TAlign::alLeft});
  Image1.SetPicture(LoadPictureResource(kBannerResource));
  lblWelcom.Create({.parent = &pnlStep1,
                    .left = 193,
                    .top = 28,
                    .caption = u"欢迎使用 青禾绘板",
                    .font = &fontLarge});
  lblVersion.Create(
      {.parent = &pnlStep1, .left = 349, .top = 28, .font = &fontLarge, .textColor = clBlack});
  Label1.Create(
      {.parent = &pnlStep1, .left = 406, .top = 28, .caption = u"安装", .font = &fontLarge});
  Label6.Create(
      {.parent = &pnlStep1, .left = 192, .top = 52, .caption = u"向导", .font = &fontLarge});
  Label3.Create({.parent = &pnlStep1,
                 .left = 193,
                 .top = 95,
                 .caption = u"此向导将引导您完成安装过程。",
                 .font = &fontBody});
  Label2.Create({.parent = &pnlStep1,
                 .left = 193,
                 .top = 127,
                 .caption = u"单击 [下一步] 继续，单击 [取消] 退出安装。",
                 .font = &fontBody});
}

void TForm1::CreateFolderPage() {
  // pnlStep3 is the folder page, shown when FPageNo is 3, even though it is created before the
  // licence page.
  pnlStep3.Create({.parent = this, .bounds = {0, 0, 0, kPageHeight}, .visible = false});
  CreateHeader(pnlStep3, Panel4, lblFolder, u"选择安装位置并设置选项", Image3, Bevel3);
  lblSetupToFolder.Create({.parent = &pnlStep3,
                           .left = 39,
                           .top = 76,
                           .caption = u"安装程序将安装“青禾绘板",
                           .font = &fontBody});
  lblVersion3.Create({.parent = &pnlStep3, .left = 190, .top = 76, .font = &fontBody});
  Label11.Create({.parent = &pnlStep3,
                  .left = 222,
                  .top = 76,
                  .caption = u"”到下列文件夹中。",
                  .font = &fontBody});
  Label9.Create({.parent = &pnlStep3,
                 .left = 39,
                 .top = 102,
                 .caption = u"如需安装到其它的文件夹，请直接修改或单击 [浏览] 选择另一个文件夹。",
                 .font = &fontBody});
  gbFolder.Create({.parent = &pnlStep3, .bounds = {40, 132, 419, 63}, .caption = u"目标文件夹"});
  editSetupDir.Create({.parent = &gbFolder, .bounds = {17, 24, 305, 21}});
  btnBrowse.Create({.parent = &gbFolder, .bounds = {325, 24, 77, 21}, .caption = u"浏览(&S)..."});
  // Gets its caption in FormCreate. lblFreeSize stays hidden until UpdateFreeSpace shows it, and
  // its visibility gates Next on this page.
  lblNeedSize.Create({.parent = &pnlStep3, .left = 41, .top = 221});
  lblFreeSize.Create({.parent = &pnlStep3, .left = 41, .top = 247, .caption = u"剩余空间:"});
  chkSCOnDesktop.Create({.parent = &pnlStep3,
                         .bounds = {237, 217, 151, 20},
                         .caption = u"创建桌面快捷方式",
                         .checked = true});
  // FormCreate hides it from major version 6 on, and then no Quick Launch shortcut is made.
  chkSCOnQuick.Create({.parent = &pnlStep3,
                       .bounds = {237, 243, 184, 20},
                       .caption = u"创建快速启动栏快捷方式",
                       .checked = true});
}

void TForm1::CreateLicencePage() {
  pnlStep2.Create({.parent = this, .bounds = {0, 0, 0, kPageHeight}, .visible = false});
  CreateHeader(pnlStep2, Panel3, lblLicense, u"在安装之前，请阅读许可协议", Image2, Bevel2);
  Memo2.Create({.parent = &pnlStep2, .bounds = {18, 75, 459, 177}, .font = &fontTahoma});
  Memo2.SetLines(LoadLicenceText());
  lblAgreement.Create({.parent = &pnlStep2,
                       .left = 23,
                       .top = 267,
                       .caption = u"如果您接受协议中的条款，请单击 [我同意] 继续安装。",
                       .font = &fontTahoma,
                       .width = 437,
                       .height = 32});
}

void TForm1::CreateFinishPage() {
  pnlStep4.Create(
      {.parent = this, .bounds = {0, 0, 0, kPageHeight}, .color = clWhite, .visible = false});
  lblSetupOk.Create(
      {.parent = &pnlStep4, .left = 203, .top = 28, .caption = u"青禾绘板", .font = &fontLarge});
  lblVersion2.Create(
      {.parent = &pnlStep4, .left = 280, .top = 28, .font = &fontLarge, .textColor = clBlack});
  Label8.Create(
      {.parent = &pnlStep4, .left = 332, .top = 28, .caption = u"安装成功。", .font = &fontLarge});
  chkRunOnExit.Create({.parent = &pnlStep4,
                       .bounds = {207, 111, 203, 14},
                       .caption = u"立即运行软件",
                       .checked = true});
}

// btnPrev and btnClose flank btnNext, which Create made first for the tab order; the progress bar
// stays hidden until InstallRun.
void TForm1::CreateStrip() {
  btnPrev.Create(
      {.parent = this, .bounds = {253, 323, 77, 22}, .caption = u"上一步", .font = &fontTahoma});
  btnClose.Create(
      {.parent = this, .bounds = {417, 323, 62, 22}, .caption = u"取 消", .font = &fontTahoma});
  ProgressBar1.Create({.parent = this, .bounds = {35, 328, 185, 12}, .visible = false});
  Bevel1.Create({.parent = this, .bounds = {-1, kPageHeight, 555, 2}});
}

void TForm1::FormCreate() {
  lblVersion.SetCaption(kVersionText);
  lblVersion2.SetCaption(lblVersion.Caption());
  lblVersion3.SetCaption(lblVersion.Caption());
  lblNeedSize.SetCaption(kNeedSizeText);

  const int major = WindowsMajorVersion();
  SetOuterSize(503, major < 6 ? 385 : 398);

  // Pages 2 to 4 were created without alignment; once top-aligned like pnlStep1, each fills the
  // same area when visible.
  pnlStep2.SetAlign(TAlign::alTop);
  pnlStep3.SetAlign(TAlign::alTop);
  pnlStep4.SetAlign(TAlign::alTop);

  FPageNo = 1;
  ProgressBar1.SetPosition(0);

  // Quick launch went away with Windows Vista.
  chkSCOnQuick.SetVisible(major < 6);

  // Destination page. The drive letters come first: setting the folder box
  // below runs its change handler, which reads them.
  FFixedDrives = GetFixedDriveLetters();
  // An earlier installation's folder is looked up through its Quick Launch shortcut first, then
  // through the desktop one.
  std::u16string folder = EarlierInstallationFolder(u"QuickLaunch");
  if (folder.empty()) folder = EarlierInstallationFolder(u"Desktop");
  if (!folder.empty()) {
    editSetupDir.SetText(folder.substr(0, folder.size() - 1));
  } else {
    editSetupDir.SetText(EnvironmentVariable(L"PROGRAMFILES") + u"\\" + kDefaultFolderName);
  }
}

// Runs on every idle turn and derives all page and button visibility from FPageNo. Prev shows only
// on pages 2 and 3, Close is hidden on page 4, and Next on page 3 is enabled only while the
// free-space label shows.
void TForm1::ApplicationEvents1Idle() {
  const int p = FPageNo;
  pnlStep1.SetVisible(p == 1);
  pnlStep2.SetVisible(p == 2);
  pnlStep3.SetVisible(p == 3);
  pnlStep4.SetVisible(p == 4);
  btnPrev.SetVisible(p == 2 || p == 3);
  btnClose.SetVisible(p < 4);
  btnNext.SetEnabled(p != 3 || lblFreeSize.Visible());
}

// The captions double as the action: btnNextClick compares against the exact "安 装" and "完 成"
// strings, spaces included, so both places must change together.
void TForm1::UpdateNextCaption() {
  switch (FPageNo) {
    case 2:
      btnNext.SetCaption(u"我同意");
      break;
    case 3:
      btnNext.SetCaption(u"安 装");
      break;
    case 4:
      btnNext.SetCaption(u"完 成");
      break;
    default:
      btnNext.SetCaption(u"下一步");
      break;
  }
}

void TForm1::btnNextClick() {
  const std::u16string caption = btnNext.Caption();
  if (caption == u"完 成") {
    FinishRun();
    return;
  }
  // A failed install leaves FPageNo unchanged, so the folder page stays. For example, Next on the
  // licence page ("我同意") moves to page 3 and sets "安 装".
  if (caption == u"安 装" && !InstallRun()) return;
  ++FPageNo;
  UpdateNextCaption();
}

void TForm1::btnPrevClick() {
  // Prev is visible only on pages 2 and 3, so FPageNo never drops below 1.
  --FPageNo;
  UpdateNextCaption();
}

void TForm1::btnCloseClick() { Close(); }

void TForm1::btnBrowseClick() {
  std::u16string path = BrowseFolder(Handle(), u"请选择文件夹：");
  if (path.empty()) return;
  // SetText runs editSetupDirChange, which may hide the label for a drive not in FFixedDrives;
  // UpdateFreeSpace then shows it again.
  editSetupDir.SetText(path);
  // A folder chosen in the dialog is accepted on any drive, fixed or not.
  UpdateFreeSpace();
}

// Shows free space only for text that starts with a fixed drive letter (compared in upper case)
// followed by ":\". "d:\apps" shows it, while "D:", "D:apps" or a UNC path hides it, which
// disables Next on page 3.
void TForm1::editSetupDirChange() {
  const std::u16string text = editSetupDir.Text();
  if (text.empty()) {
    lblFreeSize.SetVisible(false);
    return;
  }
  char16_t drive = text[0];
  if (drive >= u'a' && drive <= u'z') drive = static_cast<char16_t>(drive - u'a' + u'A');
  if (FFixedDrives.find(drive) == std::u16string::npos) {
    lblFreeSize.SetVisible(false);
    return;
  }
  if (text.size() >= 3 && text[1] == u':' && text[2] == u'\\') {
    UpdateFreeSpace();
  } else {
    lblFreeSize.SetVisible(false);
  }
}

void TForm1::UpdateFreeSpace() {
  const std::u16string text = editSetupDir.Text();
  if (text.empty()) return;
  lblFreeSize.SetCaption(u"剩余空间: " + SizeToText(DriveFreeSpace(text[0])));
  lblFreeSize.SetVisible(true);
}

bool TForm1::InstallRun() {
  // FSetupDir becomes the prefix for the package, program and uninstaller file names used later.
  FSetupDir = TargetFolderFromText(editSetupDir.Text());
  if (!CreateTargetFolder(FSetupDir)) {
    // Nothing has changed yet: the user corrects the folder and tries again.
    Application().MessageBox(u"无法创建目标文件夹，请重新指定文件夹路径。", u"", MB_OK);
    return false;
  }

  // All four buttons are locked so nothing changes the page or the folder while files are
  // unpacked.
  btnNext.SetEnabled(false);
  btnPrev.SetEnabled(false);
  btnClose.SetEnabled(false);
  btnBrowse.SetEnabled(false);
  ProgressBar1.SetVisible(true);
  // Lets the locked buttons and the bar show before the long step. A close
  // request met here ends the program only once the run is over.
  Application().ProcessMessages();

  if (!ExtractPackage()) {
    ShowInfoBox(u"提取文件到目标文件夹时发生错误。");
    Close();
    return false;
  }
  CreateShortcutsAndUninstallEntry();

  // Moving the left-aligned banner into pnlStep4 makes it appear on the finish page as well.
  Image1.SetParent(&pnlStep4);
  Application().ProcessMessages();
  ::Sleep(100);
  ProgressBar1.SetVisible(false);
  return true;
}

bool TForm1::ExtractPackage() {
  // Every failure of writing or unpacking the package gets the one message
  // the caller shows. Nothing is cleaned up: the package file and whatever
  // was unpacked stay where they are.
  try {
    TPackageFile package(FSetupDir + kPackageFileName);
    ExtractSetupPackage(package.Source(), FSetupDir, u"",
                        [this](std::int32_t percent) { UpdateProgress(percent); });
    ::Sleep(50);
    package.Remove();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TForm1::CreateShortcutsAndUninstallEntry() {
  const std::u16string program = FSetupDir + kProgramFile;
  // The files are in place; shortcuts and the uninstall entry only add to
  // that. The first refusal ends this step without a word and the wizard
  // still finishes.
  try {
    if (chkSCOnDesktop.Checked()) CreateShortcut(program, kProductName, sfDesktop);
    // The Quick Launch shortcut is made only where its box is shown, that is, before major version
    // 6.
    if (chkSCOnQuick.Visible() && chkSCOnQuick.Checked()) {
      CreateShortcut(program, kProductName, sfQuickLaunch);
    }
    // The key is created before its values, so a failure here skips all of them.
    CreateRegKey(HKEY_LOCAL_MACHINE, kUninstallKey);
    // Written under kUninstallKey in HKEY_LOCAL_MACHINE; UninstallString names the uninstaller
    // file in the target folder.
    const std::pair<const char16_t*, std::u16string> values[] = {
        {u"DisplayIcon", program},
        {u"DisplayName", kProductName},
        {u"DisplayVersion", kDisplayVersion},
        {u"Publisher", kPublisher},
        {u"URLInfoAbout", kUrlInfoAbout},
        {u"UninstallString", FSetupDir + kUninstallerFile},
    };
    for (const auto& [name, data] : values) {
      WriteRegString(HKEY_LOCAL_MACHINE, kUninstallKey, name, data);
    }
  } catch (const std::exception&) {
  }
}

void TForm1::UpdateProgress(std::int32_t Percent) { ProgressBar1.SetPosition(Percent); }

void TForm1::FinishRun() {
  if (chkRunOnExit.Checked()) {
    // The process is not waited for; its handle is let go at once.
    LaunchFile(FSetupDir + kProgramFile, u"");
  }
  Hide();
  for (int round = 0; round < 11; ++round) {
    ::Sleep(100);
    Application().ProcessMessages();
  }
  Close();
}

}  // namespace stp
