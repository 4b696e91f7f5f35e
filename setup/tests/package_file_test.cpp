// The package file of the installation run: written from the program's
// resource, held shut against everyone else until removed, and never
// written through a link that was there before.
#include "setup/package_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "package/package_source.h"
#include "shellutil/win_owned.h"

namespace stp {
namespace {

// This test program carries package_file_test.bin as its package resource.
std::string ResourceBytes() {
  // A null module means this test program's own image. An empty result means the resource is
  // missing, which SetUp asserts against.
  HRSRC info = ::FindResourceW(nullptr, L"SetupPackage", L"StpFile");
  if (!info) return {};
  return {static_cast<const char*>(::LockResource(::LoadResource(nullptr, info))),
          ::SizeofResource(nullptr, info)};
}

// Opens with FILE_SHARE_READ only, so it fails while a TPackageFile holds the file. The marker
// text returned then makes any comparison with the resource bytes fail.
std::string FileBytes(const std::u16string& path) {
  OwnedFile file(::CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return "(cannot open)";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  // Reads in 4 KB pieces until ReadFile fails or reports zero bytes at the end of the file.
  while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  return bytes;
}

// CREATE_ALWAYS truncates an existing file, following a link if the name is one. Failures are
// ignored, so callers check the effects themselves.
void WriteFile(const std::u16string& path, const std::string& bytes) {
  OwnedFile file(::CreateFileW(AsWide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD done = 0;
  ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}

// Any attributes count, so a folder of that name also exists.
bool Exists(const std::u16string& path) {
  return ::GetFileAttributesW(AsWide(path)) != INVALID_FILE_ATTRIBUTES;
}

class PackageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = FromWide(temp) + u"stp-package-file-test\\";
    // Clears whatever an earlier run left behind, so each test starts from an empty folder.
    TearDown();
    ::CreateDirectoryW(AsWide(folder_), nullptr);
    // Every test compares against the resource, so without it the test stops here.
    ASSERT_FALSE(ResourceBytes().empty());
  }
  void TearDown() override {
    for (const char16_t* name : {u"Tavorin.stp", u"victim.txt", u"other.stp"}) {
      ::DeleteFileW(AsWide(folder_ + name));
    }
    ::RemoveDirectoryW(AsWide(folder_));
  }
  std::u16string Package() const { return folder_ + u"Tavorin.stp"; }

  std::u16string folder_;
};

TEST_F(PackageFile, HoldsTheResourceBytesShutUntilRemoved) {
  // Puts a longer file at the name first. If the constructor reused that file instead of deleting
  // it, leftover bytes past the package would show up in the read and in Size.
  WriteFile(Package(), "an earlier file, longer than the package it gives way to");
  {
    TPackageFile package(Package());
    // Read back from the start through the same handle.
    const std::string expected = ResourceBytes();
    // Eight spare bytes let an over-long file show itself: Read returns more than expected and the
    // comparison fails.
    std::string read(expected.size() + 8, '\0');
    package.Source().Seek(0);
    read.resize(package.Source().Read(read.data(), read.size()));
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(package.Source().Size(), static_cast<std::int64_t>(expected.size()));

    // Nobody else can read, replace, rename or delete it meanwhile.
    OwnedFile other(::CreateFileW(AsWide(Package()), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Even with every sharing flag offered, the open fails, because the package handle was made
    // with share mode 0.
    EXPECT_FALSE(other);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // A separate file is staged so that MoveFileExW can try to put it over the held name.
    WriteFile(folder_ + u"other.stp", "other bytes");
    EXPECT_FALSE(::MoveFileExW(AsWide(folder_ + u"other.stp"), AsWide(Package()),
                               MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(::DeleteFileW(AsWide(Package())));
    EXPECT_TRUE(Exists(Package()));

    package.Remove();
    // Remove marks the file for deletion and closes the only open handle, so the name is gone at
    // once.
    EXPECT_FALSE(Exists(Package()));
  }
  EXPECT_FALSE(Exists(Package()));
}

// Without Remove the object only closes its handle, and the file keeps the resource bytes.
TEST_F(PackageFile, StaysWhenNotRemoved) {
  { TPackageFile package(Package()); }
  EXPECT_TRUE(FileBytes(Package()) == ResourceBytes());
}

TEST_F(PackageFile, RaisesWhenTheFileCannotBeMade) {
  // A missing parent folder makes CREATE_NEW fail.
  EXPECT_THROW(TPackageFile(folder_ + u"missing\\Tavorin.stp"), EError);
  // A name taken by a folder cannot be freed.
  ASSERT_TRUE(::CreateDirectoryW(AsWide(Package()), nullptr));
  // Braces keep this from parsing as a declaration of a function named Package. DeleteFileW cannot
  // remove a directory, so the name stays taken and CREATE_NEW fails.
  EXPECT_THROW(TPackageFile{Package()}, EError);
  ::RemoveDirectoryW(AsWide(Package()));
}

// Both kinds of link lead a plain CREATE_ALWAYS into the file they name.
TEST_F(PackageFile, ReplacesALinkInsteadOfWritingThroughIt) {
  const std::u16string victim = folder_ + u"victim.txt";
  // Runs once with a hard link and once with a symbolic link, each pointing the package name at
  // victim.
  for (bool symbolic : {false, true}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    ::DeleteFileW(AsWide(Package()));
    WriteFile(victim, "must stay as it is");
    // Either kind of link may be refused here. Reading through the link then proves whether it
    // really reaches victim; if it does not, the case is skipped.
    const bool linked = symbolic
                            ? ::CreateSymbolicLinkW(AsWide(Package()), AsWide(victim), 0) != 0
                            : ::CreateHardLinkW(AsWide(Package()), AsWide(victim), nullptr) != 0;
    // Wine says yes to symbolic links but makes none.
    if (!linked || FileBytes(Package()) != "must stay as it is") {
      std::printf("[ SKIPPED  ] no %s here\n", symbolic ? "symbolic link" : "hard link");
      continue;
    }
    { TPackageFile package(Package()); }
    // The victim keeps its text, so the package bytes never went through the link.
    EXPECT_EQ(FileBytes(victim), "must stay as it is");
    const DWORD attributes = ::GetFileAttributesW(AsWide(Package()));
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    // The name now holds a plain file, not the symbolic link that was there before.
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(FileBytes(Package()) == ResourceBytes());
  }
}

}  // namespace
}  // namespace stp
