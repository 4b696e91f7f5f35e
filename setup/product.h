// Fixed texts of this build of the installer: the product's names, version
// and publisher, what the installation run writes, and the resource names
// the wizard loads.
#pragma once

#include "setup/build_settings.h"

namespace stp {

inline constexpr char16_t kProductName[] = u"青禾绘板";
inline constexpr char16_t kProgramFile[] = u"Tavorin.exe";
inline constexpr char16_t kDefaultFolderName[] = u"Tavorin";
inline constexpr char16_t kVersionText[] = u"V1.46";
inline constexpr char16_t kDisplayVersion[] = u"1.46";
inline constexpr char16_t kPublisher[] = u"青禾软件工作室";
inline constexpr char16_t kNeedSizeText[] = u"所需空间: 7 MB";
inline constexpr char16_t kApplicationTitle[] = u"安装向导";

// What the installation run writes: the package file it unpacks (and
// removes again), the uninstaller named by the uninstall entry, and the
// entry's key under HKEY_LOCAL_MACHINE.
inline constexpr char16_t kPackageFileName[] = u"Tavorin.stp";
inline constexpr char16_t kUninstallerFile[] = u"Uninst.exe";
inline constexpr char16_t kUninstallKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\青禾绘板";

// The installed application's main window, which blocks the wizard.
inline constexpr wchar_t kAppWindowClass[] = L"TfrmMain";
inline constexpr wchar_t kAppWindowTitle[] = L"青禾绘板";

// Resources of setup.exe (resources/setup.rc.in).
inline constexpr wchar_t kIconResource[] = L"MAINICON";
inline constexpr wchar_t kBannerResource[] = L"BANNER";
inline constexpr wchar_t kHeaderResource[] = L"HEADER";
inline constexpr wchar_t kLicenceResource[] = L"LICENCE";
inline constexpr wchar_t kPackageResourceType[] = L"StpFile";
inline constexpr wchar_t kPackageResourceName[] = L"SetupPackage";

}  // namespace stp
