#include "shellutil/shell_folders.h"

#include <windows.h>
// After windows.h, which they need.
#include <objidl.h>
#include <shlobj.h>

#include "common/text.h"
#include "shellutil/registry.h"
#include "shellutil/win_owned.h"

namespace stp {

namespace {

// Spelled as the installer always has; registry names ignore case.
constexpr char16_t kExplorerKey[] = u"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
constexpr char16_t kShellFoldersKey[] =
    u"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char16_t kQuickLaunchSuffix[] = u"\\Microsoft\\Internet Explorer\\Quick Launch";
constexpr char16_t kUnresolved[] = u"unable to resolve link";

// Path and file-name parts as the toolkit splits them: after the last "\"
// or drive colon.
std::size_t NameStart(const std::u16string& path) {
  const auto delimiter = path.find_last_of(u"\\:");
  return delimiter == std::u16string::npos ? 0 : delimiter + 1;
}

std::u16string FolderPart(const std::u16string& path) { return path.substr(0, NameStart(path)); }

// The file-name part with its extension (from the last dot on) replaced.
std::u16string LinkFileName(const std::u16string& linkName) {
  std::u16string name = linkName.substr(NameStart(linkName));
  const auto dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  return name + u".lnk";
}

bool FileExists(const std::u16string& path) {
  const DWORD attributes = ::GetFileAttributesW(AsWide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct TShellLink {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
};

// The shell link object's well-known class id, spelled out so the installer
// does not link the whole uuid library for this one GUID.
constexpr CLSID kClsidShellLink = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

TShellLink CreateShellLink() {
  TShellLink result;
  ThrowIfFailed(::CoCreateInstance(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   __uuidof(IShellLinkW), result.link.PutVoid()),
                u"CoCreateInstance(ShellLink)");
  ThrowIfFailed(result.link.As(result.file), u"QueryInterface(IPersistFile)");
  return result;
}

// The folder part of the shortcut's target, or "" when there is no usable
// shortcut at Folder\ProductName.lnk.
std::u16string ProbeFolder(const std::u16string& folder, const std::u16string& productName) {
  if (folder.empty()) return u"";
  const std::u16string linkFile = folder + u"\\" + productName + u".lnk";
  if (!FileExists(linkFile)) return u"";
  const std::u16string target = ResolveShortcut(linkFile);
  const auto slash = target.rfind(u'\\');
  return slash == std::u16string::npos ? u"" : target.substr(0, slash + 1);
}

}  // namespace

std::u16string GetShellFolder(TShellFolderKind Kind) {
  const TRegIniFile explorer(HKEY_CURRENT_USER, kExplorerKey);
  auto read = [&](const char16_t* name) {
    return explorer.ReadString(u"Shell Folders", name, u"");
  };
  switch (Kind) {
    case sfDesktop:
      return read(u"Desktop");
    case sfQuickLaunch:
      return read(u"AppData") + kQuickLaunchSuffix;
    case sfSendTo:
      return read(u"SendTo");
    case sfStartMenu:
      return read(u"Start Menu");
    case sfStartup:
      return read(u"Startup");
  }
  return u"";
}

std::u16string FindInstalledFolder(const std::u16string& ProductName,
                                   const std::u16string& FolderKind) {
  std::u16string userFolder;
  std::u16string commonFolder;
  if (FolderKind == u"QuickLaunch") {
    userFolder =
        ReadRegString(HKEY_CURRENT_USER, kShellFoldersKey, u"AppData") + kQuickLaunchSuffix;
  } else {
    userFolder = ReadRegString(HKEY_CURRENT_USER, kShellFoldersKey, FolderKind);
    commonFolder = ReadRegString(HKEY_LOCAL_MACHINE, kShellFoldersKey, u"Common " + FolderKind);
  }
  std::u16string result = ProbeFolder(userFolder, ProductName);
  if (result.empty()) result = ProbeFolder(commonFolder, ProductName);
  return result;
}

void CreateShortcut(const std::u16string& TargetFile, const std::u16string& LinkName,
                    TShellFolderKind Kind, const std::u16string& SubFolder) {
  const TShellLink shellLink = CreateShellLink();
  // The shortcut is best effort: the shell reports nothing we act on here.
  shellLink.link->SetPath(AsWide(TargetFile));
  const std::u16string workingFolder = FolderPart(TargetFile);
  shellLink.link->SetWorkingDirectory(AsWide(workingFolder));

  const std::u16string folder = GetShellFolder(Kind);
  if (folder.empty()) return;
  std::u16string path = folder + u"\\";
  if (!SubFolder.empty()) path += SubFolder + u"\\";
  path += LinkFileName(LinkName);
  shellLink.file->Save(AsWide(path), FALSE);
}

std::u16string ResolveShortcut(const std::u16string& ShortcutFile) {
  const TShellLink shellLink = CreateShellLink();
  std::u16string result = kUnresolved;
  // SLR_NOUPDATE alone: the shell may search for a moved target but must
  // not rewrite the shortcut. S_FALSE counts as success throughout.
  if (SUCCEEDED(shellLink.file->Load(AsWide(ShortcutFile), STGM_READ)) &&
      SUCCEEDED(shellLink.link->Resolve(::GetActiveWindow(), SLR_NOUPDATE))) {
    wchar_t buffer[MAX_PATH] = {};
    WIN32_FIND_DATAW findData{};
    if (SUCCEEDED(shellLink.link->GetPath(buffer, MAX_PATH, &findData, SLGP_UNCPRIORITY))) {
      buffer[MAX_PATH - 1] = L'\0';
      result = FromWide(buffer);
    }
  }
  return result;
}

}  // namespace stp
