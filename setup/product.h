// Fixed texts of this build of the installer: the product's names, version
// and publisher, and the resource names the wizard loads.
#pragma once

namespace stp {

inline constexpr char16_t kProductName[] = u"青禾绘板";
inline constexpr char16_t kProgramFile[] = u"Tavorin.exe";
inline constexpr char16_t kDefaultFolderName[] = u"Tavorin";
inline constexpr char16_t kVersionText[] = u"V1.46";
inline constexpr char16_t kDisplayVersion[] = u"1.46";
inline constexpr char16_t kPublisher[] = u"青禾软件工作室";
inline constexpr char16_t kNeedSizeText[] = u"所需空间: 7 MB";
inline constexpr char16_t kApplicationTitle[] = u"安装向导";

// The installed application's main window, which blocks the wizard.
inline constexpr wchar_t kAppWindowClass[] = L"TfrmMain";
inline constexpr wchar_t kAppWindowTitle[] = L"青禾绘板";

// Resources of setup.exe (resources/setup.rc.in).
inline constexpr wchar_t kIconResource[] = L"MAINICON";
inline constexpr wchar_t kBannerResource[] = L"BANNER";
inline constexpr wchar_t kHeaderResource[] = L"HEADER";
inline constexpr wchar_t kLicenceResource[] = L"LICENCE";

}  // namespace stp
