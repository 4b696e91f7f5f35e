/*
 * Drive and system-folder queries through Win32: free bytes on a drive named by a character, the
 * letters of fixed drives, and the system folder with a trailing backslash.
 */
#include "shellutil/system_info.h"

#include <windows.h>

#include <vector>

#include "common/text.h"

namespace stp {

std::int64_t DriveFreeSpace(char16_t Drive) {
  // 'C' (67) gives 3 and root "C:\\"; 'c' (99) gives 35 and root "c:\\", the same drive; '@' gives
  // 0, leaving root empty so the call reads the current drive.
  const unsigned number = static_cast<std::uint8_t>((Drive & 0xFF) - 64);
  std::u16string root;
  if (number != 0) {
    root += static_cast<char16_t>(number + 64);
    root += u":\\";
  }
  ULARGE_INTEGER freeToCaller{};
  if (!::GetDiskFreeSpaceExW(root.empty() ? nullptr : AsWide(root), &freeToCaller, nullptr,
                             nullptr)) {
    return -1;
  }
  return static_cast<std::int64_t>(freeToCaller.QuadPart);
}

std::u16string GetFixedDriveLetters() {
  const DWORD drives = ::GetLogicalDrives();
  std::u16string letters;
  for (int i = 0; i < 26; ++i) {
    // Bit 0 of the mask is drive A, bit 25 drive Z.
    if (!(drives & (1u << i))) continue;
    const char16_t letter = static_cast<char16_t>(u'A' + i);
    const std::u16string root{letter, u':', u'\\'};
    if (::GetDriveTypeW(AsWide(root)) == DRIVE_FIXED) letters += letter;
  }
  return letters;
}

std::u16string GetSystemFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  UINT length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  // A result at least the buffer size is the size needed including the NUL; a success returns the
  // length without it.
  if (length >= buffer.size()) {
    // Too long for the usual buffer: the call returned the size it needs.
    buffer.assign(length + 1, L'\0');
    length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // A path that still does not fit on the second try yields "" rather than a cut path.
    if (length >= buffer.size()) return u"";
  }
  if (length == 0) return u"";
  return FromWide(buffer.data(), length) + u"\\";
}

}  // namespace stp
