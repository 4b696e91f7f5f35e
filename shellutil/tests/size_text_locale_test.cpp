// SizeToText follows the user's decimal separator on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/owned.h"
#include "common/text.h"
#include "shellutil/size_text.h"

namespace stp {
namespace {

TEST(SizeToTextLocale, UsesTheUsersDecimalSeparator) {
  wchar_t saved[8] = {};
  // Keeps the user's separator to restore later; 8 wide characters hold it with its NUL.
  ASSERT_GT(::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8), 0);
  EXPECT_EQ(ToUtf8(SizeToText(1572864)), "1.5 MB") << "zh_CN uses a full stop";
  ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
  // Restores the saved separator when the test leaves, whichever expectation failed.
  ScopeGuard restore([&] { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved); });
  EXPECT_EQ(ToUtf8(SizeToText(1572864)), "1,5 MB");
  // 5000000000 bytes are about 4.66 GB, shown with the comma as 4,7.
  EXPECT_EQ(ToUtf8(SizeToText(5000000000)), "4,7 GB");
  EXPECT_EQ(ToUtf8(SizeToText(104857600)), "100 MB");
  // 1536 bytes are 1.5 KB; kilobytes are whole and the half goes to the even neighbour, 2.
  EXPECT_EQ(ToUtf8(SizeToText(1536)), "2 KB");
}

}  // namespace
}  // namespace stp
