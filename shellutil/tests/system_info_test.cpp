// Drive and system-folder queries against Wine's drives. The test prefix
// has a CD-ROM drive R: besides the fixed drives.
#include "shellutil/system_info.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "common/text.h"

namespace stp {
namespace {

constexpr char16_t kCdRomLetter = u'R';

std::int64_t FreeToCaller(const wchar_t* root) {
  ULARGE_INTEGER free{};
  return ::GetDiskFreeSpaceExW(root, &free, nullptr, nullptr)
             ? static_cast<std::int64_t>(free.QuadPart)
             : -1;
}

char16_t MissingDriveLetter() {
  const DWORD drives = ::GetLogicalDrives();
  for (int i = 25; i >= 0; --i) {
    if (!(drives & (1u << i))) return static_cast<char16_t>(u'A' + i);
  }
  return 0;
}

TEST(GetFixedDriveLetters, ListsFixedDrivesOnly) {
  const std::u16string letters = GetFixedDriveLetters();
  ASSERT_FALSE(letters.empty());
  EXPECT_NE(letters.find(u'C'), std::u16string::npos) << ToUtf8(letters);
  // The CD-ROM drive exists but is left out.
  const std::u16string cdRoot{kCdRomLetter, u':', u'\\'};
  ASSERT_EQ(::GetDriveTypeW(AsWide(cdRoot)), static_cast<UINT>(DRIVE_CDROM))
      << "the test prefix must define R: as a CD-ROM drive";
  EXPECT_EQ(letters.find(kCdRomLetter), std::u16string::npos) << ToUtf8(letters);
  // Ascending upper-case letters, each an existing fixed drive, none missed.
  std::u16string expected;
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
    const std::u16string root{letter, u':', u'\\'};
    if ((::GetLogicalDrives() & (1u << (letter - u'A'))) &&
        ::GetDriveTypeW(AsWide(root)) == DRIVE_FIXED) {
      expected += letter;
    }
  }
  EXPECT_EQ(letters, expected);
}

TEST(DriveFreeSpace, ReadsNamedDrivesOrReportsMinusOne) {
  const char16_t missing = MissingDriveLetter();
  ASSERT_NE(missing, 0);
  const struct {
    char16_t drive;
    bool readable;
  } cases[] = {
      {u'C', true},
      {u'c', true},
      {static_cast<char16_t>(u'C' + 0x100), true},  // only the low 8 bits count
      {u'Z', true},
      {kCdRomLetter, true},
      {missing, false},
      {static_cast<char16_t>(missing + 0x20), false},  // its lower-case form
      {u'\\', false},
      {u'?', false},  // drive number 255
      {u'0', false},  // below "@": wraps to a number above "Z"
      {u'[', false},  // just after "Z"
  };
  for (const auto& c : cases) {
    const std::int64_t free = DriveFreeSpace(c.drive);
    if (c.readable) {
      EXPECT_GE(free, 0) << "drive U+" << std::hex << static_cast<int>(c.drive);
    } else {
      EXPECT_EQ(free, -1) << "drive U+" << std::hex << static_cast<int>(c.drive);
    }
  }
}

// "@" is the drive of the current folder. Free space moves while other
// programs write, so the two readings are compared inside a quiet moment.
TEST(DriveFreeSpace, AtSignMeansTheCurrentDrive) {
  wchar_t saved[MAX_PATH] = {};
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, saved), 0u);
  for (const wchar_t* folder : {L"C:\\windows", L"Z:\\"}) {
    ASSERT_TRUE(::SetCurrentDirectoryW(folder));
    const std::int64_t direct = FreeToCaller(nullptr);
    ASSERT_GE(direct, 0);
    bool compared = false;
    for (int attempt = 0; attempt < 50 && !compared; ++attempt) {
      const std::int64_t before = FreeToCaller(nullptr);
      const std::int64_t viaAt = DriveFreeSpace(u'@');
      const std::int64_t after = FreeToCaller(nullptr);
      if (before == after) {
        EXPECT_EQ(viaAt, before);
        compared = true;
      }
    }
    if (!compared) {
      EXPECT_GE(DriveFreeSpace(u'@'), 0);
    }
  }
  ::SetCurrentDirectoryW(saved);
}

TEST(GetSystemFolder, EndsWithBackslash) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::u16string result = GetSystemFolder();
  EXPECT_EQ(result, FromWide(folder, length) + u"\\");
  EXPECT_EQ(result.back(), u'\\');
  EXPECT_NE(result.find(u":\\"), std::u16string::npos);
}

}  // namespace
}  // namespace stp
