// The Win32 failure seam that other Windows helpers reuse.
#include "shellutil/win_owned.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text.h"

namespace stp {
namespace {

// Checks the failure helpers and the handle owners: ThrowIfFailed hands back success codes,
// S_FALSE included, unchanged, and raises EOSError whose message begins with the call name and
// eight hex digits. ThrowLastError takes the error code that a failed CreateFileW left behind and
// quotes the path. Reset closes a held key, while Release hands the handle out still open.
TEST(ThrowIfFailed, PassesSuccessCodesThrough) {
  EXPECT_EQ(ThrowIfFailed(S_OK, u"Call"), S_OK);
  EXPECT_EQ(ThrowIfFailed(S_FALSE, u"Call"), S_FALSE);
}

TEST(ThrowIfFailed, RaisesWithCallAndCode) {
  try {
    ThrowIfFailed(E_NOINTERFACE, u"QueryInterface(IPersistFile)");
    FAIL() << "no error";
  } catch (const EOSError& e) {
    // Code keeps the full HRESULT read as unsigned, not a shortened Win32 number.
    EXPECT_EQ(e.Code(), 0x80004002ul);
    // rfind at position 0 tests only the prefix, because the system text after it depends on the
    // machine's language.
    EXPECT_EQ(e.Message().rfind(u"QueryInterface(IPersistFile) failed (0x80004002)", 0), 0u)
        << e.what();
  }
}

TEST(ThrowLastError, NamesCallAndFile) {
  const std::u16string path = u"C:\\不存在的文件夹\\文件.bin";
  OwnedFile file(::CreateFileW(AsWide(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_FALSE(file.Valid());
  try {
    ThrowLastError(u"CreateFileW", path);
    FAIL() << "no error";
  } catch (const EOSError& e) {
    // A missing folder gives ERROR_PATH_NOT_FOUND (3), not file-not-found (2), which the expected
    // message text also shows.
    EXPECT_EQ(e.Code(), static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(e.Message().rfind(u"CreateFileW failed for \"" + path + u"\" (3)", 0), 0u)
        << e.what();
  }
}

TEST(OwnedHandles, CloseWhatTheyHold) {
  OwnedKey key;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  const HKEY raw = key.Get();
  key.Reset();
  EXPECT_FALSE(key.Valid());
  // A second close fails only if Reset already closed the key.
  EXPECT_EQ(::RegCloseKey(raw), ERROR_INVALID_HANDLE) << "already closed";

  OwnedFile file(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(file.Valid());
  const HANDLE handle = file.Release();
  EXPECT_FALSE(file.Valid());
  // CloseHandle succeeds only because Release gave up ownership without closing.
  EXPECT_TRUE(::CloseHandle(handle)) << "released, so still open";
}

}  // namespace
}  // namespace stp
