// The registry helpers on Wine's real registry, under a scratch key of each
// root that is deleted before and after every test.
#include "shellutil/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "shellutil/tests/test_support.h"

namespace stp {
namespace {

using namespace stp::testing;

// Scratch key below each root; SetUp and TearDown delete its whole tree, so every test starts
// without the key and leaves none behind.
constexpr char16_t kScratch[] = u"Software\\StpShellUtilTest";

// One suite parameter: the root key under test and the text that becomes the suffix of each test's
// name.
struct RootCase {
  HKEY root;
  const char* name;
};

// Each TEST_P below runs once per RootCase given to INSTANTIATE_TEST_SUITE_P, so twice: under the
// current user and under the local machine root.
class RegistryTest : public ::testing::TestWithParam<RootCase> {
 protected:
  void SetUp() override { DeleteRawTree(Root(), kScratch); }
  void TearDown() override { DeleteRawTree(Root(), kScratch); }
  HKEY Root() const { return GetParam().root; }
  // Joins a relative path onto the scratch key, e.g. Key(u"K") gives
  // "Software\\StpShellUtilTest\\K".
  static std::u16string Key(const std::u16string& below) {
    return std::u16string(kScratch) + u"\\" + below;
  }
};

TEST_P(RegistryTest, CreateRegKeyMakesEveryMissingKey) {
  // Three levels, none of which exists yet, so CreateRegKey must make each intermediate key and
  // not only the last one.
  const std::u16string path = Key(u"青禾绘板\\子键\\第三层");
  EXPECT_TRUE(CreateRegKey(Root(), path));
  EXPECT_TRUE(KeyExists(Root(), path));
  EXPECT_TRUE(CreateRegKey(Root(), path)) << "an existing key is fine";
}

TEST_P(RegistryTest, WrittenStringsReadBack) {
  struct Case {
    const char16_t* key;
    const char16_t* name;
    std::u16string value;
  };
  // Covers CJK key names, value names and data, trailing spaces, empty data, the empty value name
  // (the key's default value) and a 20000-character value.
  const Case cases[] = {
      {u"Uninstall\\青禾绘板", u"DisplayName", u"青禾绘板"},
      {u"Uninstall\\青禾绘板", u"UninstallString", u"C:\\Program Files\\Tavorin\\Uninst.exe"},
      {u"中文键", u"中文值名", u"中文的值 with spaces "},
      {u"Empty", u"Nothing", u""},
      {u"Empty", u"", u"the default value"},
      {u"Long", u"Text", std::u16string(20000, u'长')},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteRegString(Root(), Key(c.key), c.name, c.value));
    EXPECT_EQ(ReadRegString(Root(), Key(c.key), c.name), c.value) << ToUtf8(c.name);
  }
  // A REG_SZ value that carries its terminating NUL.
  OwnedKey key;
  // Opened directly with the Win32 API rather than through ReadRegString, to see the stored type
  // and byte count.
  ASSERT_EQ(::RegOpenKeyExW(Root(), AsWide(Key(u"中文键")), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  DWORD type = 0;
  DWORD bytes = 0;
  ASSERT_EQ(::RegQueryValueExW(key.Get(), L"中文值名", nullptr, &type, nullptr, &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // "中文的值 with spaces " is 17 characters; with the NUL that is 18, at 2 bytes each 36 bytes.
  EXPECT_EQ(bytes, (std::u16string(u"中文的值 with spaces ").size() + 1) * sizeof(char16_t));
}

TEST_P(RegistryTest, WriteReplacesValueOfAnyType) {
  const DWORD number = 7;
  // A REG_DWORD already sits under the name. The string write must replace it whatever its type,
  // and the read must then succeed instead of raising the wrong-type error shown in
  // OtherTypesRaise.
  SetRawValue(Root(), Key(u"K"), u"V", REG_DWORD, &number, sizeof number);
  EXPECT_TRUE(WriteRegString(Root(), Key(u"K"), u"V", u"文本"));
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"V"), u"文本");
}

TEST_P(RegistryTest, MissingDataReadsEmpty) {
  // Reading from a missing key gives "" rather than throwing.
  EXPECT_EQ(ReadRegString(Root(), Key(u"NoSuchKey"), u"V"), u"");
  EXPECT_FALSE(KeyExists(Root(), Key(u"NoSuchKey"))) << "reading must not create the key";
  ASSERT_TRUE(CreateRegKey(Root(), Key(u"K")));
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"NoSuchValue"), u"");
  // Zero-length data reads as "" whatever its type.
  SetRawValue(Root(), Key(u"K"), u"EmptySz", REG_SZ, nullptr, 0);
  // REG_BINARY with data raises in OtherTypesRaise; with zero bytes it is accepted and reads as
  // "".
  SetRawValue(Root(), Key(u"K"), u"EmptyBinary", REG_BINARY, nullptr, 0);
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"EmptySz"), u"");
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"EmptyBinary"), u"");
}

TEST_P(RegistryTest, StringsReadUpToFirstNulWithoutExpansion) {
  // REG_EXPAND_SZ data comes back with its %...% references left as written.
  const std::u16string expand = u"%SystemRoot%\\system32;%PATH%";
  SetRawString(Root(), Key(u"K"), u"Expand", expand, REG_EXPAND_SZ);
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"Expand"), expand);

  // Five characters with a NUL at index 2; the count argument keeps everything after that NUL,
  // which the pointer-only constructor would drop.
  const std::u16string embedded(u"前半\0后半", 5);
  SetRawValue(Root(), Key(u"K"), u"Embedded", REG_SZ, embedded.data(),
              static_cast<DWORD>((embedded.size() + 1) * sizeof(char16_t)));
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"Embedded"), u"前半");

  // Stored without a terminating NUL, and with an odd byte count.
  const std::u16string bare = u"没有结尾";
  // Four characters, 8 bytes, with no terminator stored.
  SetRawValue(Root(), Key(u"K"), u"Bare", REG_SZ, bare.data(),
              static_cast<DWORD>(bare.size() * sizeof(char16_t)));
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"Bare"), bare);
  // An odd byte count: the half character is the first byte of the NUL.
  SetRawValue(Root(), Key(u"K"), u"Odd", REG_SZ, u"ab", 5);
  // The 5 bytes are the 4 of "ab" plus the first byte of its NUL; the whole "ab" comes back and
  // the half character is dropped.
  EXPECT_EQ(ReadRegString(Root(), Key(u"K"), u"Odd"), u"ab");
}

TEST_P(RegistryTest, OtherTypesRaise) {
  const DWORD number = 42;
  const BYTE binary[] = {0x41, 0, 0x42, 0};
  // The count 5 includes the literal's own final NUL, giving the double-NUL ending of a
  // REG_MULTI_SZ list.
  const std::u16string multi(u"a\0b\0", 5);
  SetRawValue(Root(), Key(u"K"), u"Number", REG_DWORD, &number, sizeof number);
  SetRawValue(Root(), Key(u"K"), u"Binary", REG_BINARY, binary, sizeof binary);
  SetRawValue(Root(), Key(u"K"), u"Multi", REG_MULTI_SZ, multi.data(),
              static_cast<DWORD>(multi.size() * sizeof(char16_t)));
  // Each type that has data and is not a string kind must throw ERegistryError whose message
  // quotes the value name.
  for (const char16_t* name : {u"Number", u"Binary", u"Multi"}) {
    try {
      ReadRegString(Root(), Key(u"K"), name);
      // Reached only when ReadRegString returned instead of throwing.
      ADD_FAILURE() << "no error for " << ToUtf8(name);
    } catch (const ERegistryError& e) {
      EXPECT_EQ(e.Message(), u"Invalid data type for '" + std::u16string(name) + u"'");
    }
  }
}

TEST_P(RegistryTest, RefusalsRaiseOrReportFalse) {
  // Windows refuses a non-volatile key below a volatile one. The parent is
  // made first, or it would be created volatile too.
  ASSERT_TRUE(CreateRegKey(Root(), Key(u"K")));
  OwnedKey volatileKey;
  // REG_OPTION_VOLATILE makes this key volatile, so any ordinary key below it is refused.
  ASSERT_EQ(::RegCreateKeyExW(Root(), AsWide(Key(u"Volatile")), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, volatileKey.Put(), nullptr),
            ERROR_SUCCESS);
  const std::u16string child = Key(u"Volatile\\子键");
  try {
    CreateRegKey(Root(), child);
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    // The message carries the full path that was passed in.
    EXPECT_EQ(e.Message(), u"Failed to create key " + child);
  }
  // The same refusal reaches WriteRegString as false rather than an exception, and no key is left
  // behind.
  EXPECT_FALSE(WriteRegString(Root(), child, u"V", u"x"));
  EXPECT_FALSE(KeyExists(Root(), child));

  // Value names are limited to 16383 characters.
  const std::u16string longName(20000, u'n');
  // 20000 characters is over the limit; this failure throws out of WriteRegString, unlike the
  // refused key above.
  EXPECT_THROW(WriteRegString(Root(), Key(u"K"), longName, u"x"), ERegistryError);
}

// The lambda names each instance after RootCase::name, so results read as .../CurrentUser and
// .../LocalMachine.
INSTANTIATE_TEST_SUITE_P(Roots, RegistryTest,
                         ::testing::Values(RootCase{HKEY_CURRENT_USER, "CurrentUser"},
                                           RootCase{HKEY_LOCAL_MACHINE, "LocalMachine"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Registry, WriteToAnInvalidRootReportsFalse) {
  // An arbitrary handle value that is no open key.
  const HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654321));
  // Against that handle the write reports false and the read gives ""; only CreateRegKey throws.
  EXPECT_FALSE(WriteRegString(bogus, u"Software\\X", u"V", u"x"));
  EXPECT_EQ(ReadRegString(bogus, u"Software\\X", u"V"), u"");
  EXPECT_THROW(CreateRegKey(bogus, u"Software\\X"), ERegistryError);
}

TEST(RegIniFile, ReadsSectionValuesAndCreatesItsKey) {
  // Not parametrized: only the current-user root is used, and the test deletes the scratch tree
  // itself because no fixture does.
  const std::u16string key = std::u16string(kScratch) + u"\\Ini";
  DeleteRawTree(HKEY_CURRENT_USER, kScratch);
  {
    // Scoped so the object is gone before the final delete of the tree.
    const TRegIniFile ini(HKEY_CURRENT_USER, key);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, key)) << "the key is created when missing";
    // A section is a subkey of the given key and a name is a value in it; a missing value gives
    // the default.
    EXPECT_EQ(ini.ReadString(u"Shell Folders", u"Desktop", u"默认"), u"默认");
    SetRawString(HKEY_CURRENT_USER, key + u"\\Shell Folders", u"Desktop", u"C:\\桌面");
    EXPECT_EQ(ini.ReadString(u"Shell Folders", u"Desktop", u"默认"), u"C:\\桌面");
    // Section and value names match whatever their letter case.
    EXPECT_EQ(ini.ReadString(u"shell folders", u"DESKTOP", u""), u"C:\\桌面");
    EXPECT_EQ(ini.ReadString(u"Shell Folders", u"Other", u"默认"), u"默认");
    const DWORD number = 1;
    SetRawValue(HKEY_CURRENT_USER, key + u"\\Shell Folders", u"Number", REG_DWORD, &number,
                sizeof number);
    // A wrong-typed value throws rather than falling back to the default.
    EXPECT_THROW(ini.ReadString(u"Shell Folders", u"Number", u""), ERegistryError);
  }
  DeleteRawTree(HKEY_CURRENT_USER, kScratch);
}

}  // namespace
}  // namespace stp
