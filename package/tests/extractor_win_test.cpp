// The extractor on real Win32: "$System$" rows reach the real system
// folder and never overwrite there, the package file is shared with nobody
// while it is read, and a handle the caller holds can be read from.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/errors.h"
#include "package/extractor.h"
#include "package_test_support.h"
#include "shellutil/system_info.h"

namespace stp::test {
namespace {

class SystemFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSystem = GetSystemFolder();
    ASSERT_FALSE(FSystem.empty());
    ASSERT_EQ(FSystem.back(), u'\\');
    FName = u"stp_package_test_" + IntToText(::GetCurrentProcessId()) + u".dll";
    ::DeleteFileW(AsWide(FSystem + FName));
  }
  void TearDown() override {
    ::DeleteFileW(AsWide(FSystem + FName));
    ::RemoveDirectoryW(AsWide(FSystem + u"stp_package_sub\\"));
  }

  std::u16string FSystem;
  std::u16string FName;
};

TEST_F(SystemFileTest, WrittenIntoTheRealSystemFolderAndNeverOverwritten) {
  ScratchFolder root;
  WriteFile(root.Path() / "p1.stp",
            BuildPackage({{u"$System$\\", FName, "first"}, {u"", u"a.txt", "a"}}));
  ExtractSetupPackage(Text(root.Path() / "p1.stp"), root.Folder("dest"), u"", nullptr);
  EXPECT_EQ(ReadFile(ToFsPath(FSystem + FName)), "first");
  EXPECT_EQ(ReadFile(root.Path() / "dest" / "a.txt"), "a");

  // Present now: skipped, and the next row still comes from the right place.
  WriteFile(root.Path() / "p2.stp",
            BuildPackage({{u"$Third$", FName, "second"}, {u"", u"b.txt", "b"}}));
  std::vector<int> progress;
  ExtractSetupPackage(Text(root.Path() / "p2.stp"), root.Folder("dest"), u"",
                      [&](std::int32_t p) { progress.push_back(p); });
  EXPECT_EQ(ReadFile(ToFsPath(FSystem + FName)), "first");
  EXPECT_EQ(ReadFile(root.Path() / "dest" / "b.txt"), "b");
  EXPECT_EQ(progress, std::vector<int>{100});
}

TEST(PackageFileWin, SharedWithNobodyWhileExtracting) {
  ScratchFolder root;
  const std::u16string package = Text(root.Path() / "p.stp");
  WriteFile(ToFsPath(package), BuildPackage({{u"", u"a.txt", "a"}, {u"", u"b.txt", "b"}}));
  int calls = 0;
  ExtractSetupPackage(package, root.Folder("dest"), u"", [&](std::int32_t) {
    ++calls;
    HANDLE h = ::CreateFileW(AsWide(package), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  });
  EXPECT_EQ(calls, 2);
  // Closed again afterwards: the installer deletes it.
  EXPECT_TRUE(::DeleteFileW(AsWide(package)));
}

TEST(PackageFileWin, ExtractsFromAHandleTheCallerHolds) {
  ScratchFolder root;
  const std::u16string package = Text(root.Path() / "Tavorin.stp");
  // As the installer does: create the file unshared, write the package into
  // it, and extract through the same handle.
  OwnedNativeFile file(::CreateFileW(AsWide(package), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.Valid());
  const std::string bytes = BuildPackage({{u"子目录\\", u"文件.txt", "内容"}});
  DWORD written = 0;
  ASSERT_TRUE(
      ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  const std::unique_ptr<TPackageSource> source = BorrowFileSource(file.Get());
  ExtractSetupPackage(*source, root.Folder("dest"), u"", nullptr);
  EXPECT_EQ(ReadFile(root.Path() / "dest" / ToFsPath(u"子目录\\文件.txt")), "内容");
  // Still open and still the caller's.
  EXPECT_NE(::GetFileType(file.Get()), static_cast<DWORD>(FILE_TYPE_UNKNOWN));
}

}  // namespace
}  // namespace stp::test
