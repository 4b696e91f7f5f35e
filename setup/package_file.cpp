#include "setup/package_file.h"

#include <string_view>

#include "common/text.h"
#include "package/file_system.h"
#include "setup/product.h"

namespace stp {

namespace {

// The package resource of this program: type "StpFile", name
// "SetupPackage". Resource data stays mapped for the life of the module.
std::string_view PackageResource() {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC info = ::FindResourceW(module, kPackageResourceName, kPackageResourceType);
  if (!info) ThrowLastError(u"FindResourceW", u"StpFile/SetupPackage");
  HGLOBAL data = ::LoadResource(module, info);
  const void* bytes = data ? ::LockResource(data) : nullptr;
  if (!bytes) ThrowLastError(u"LoadResource", u"StpFile/SetupPackage");
  return {static_cast<const char*>(bytes), ::SizeofResource(module, info)};
}

void WriteAll(HANDLE file, std::string_view bytes, const std::u16string& fileName) {
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD done = 0;
    if (!::WriteFile(file, bytes.data(), want, &done, nullptr) || done == 0) {
      ThrowLastError(u"WriteFile", fileName);
    }
    bytes.remove_prefix(done);
  }
}

}  // namespace

TPackageFile::TPackageFile(const std::u16string& FileName) : FFileName(FileName) {
  const std::string_view package = PackageResource();
  // Whatever is there goes first; a name that cannot be freed makes
  // CREATE_NEW fail below.
  ::DeleteFileW(AsWide(FFileName));
  FFile.Reset(::CreateFileW(AsWide(FFileName), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!FFile) ThrowLastError(u"CreateFileW", FFileName);
  WriteAll(FFile.Get(), package, FFileName);
  FSource = BorrowFileSource(FFile.Get());
  FSource->Seek(0);
}

void TPackageFile::Remove() {
  FSource.reset();
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked = ::SetFileInformationByHandle(FFile.Get(), FileDispositionInfo, &disposition,
                                                   sizeof disposition) != 0;
  FFile.Reset();
  // Should the system refuse the handle's way, the name's way is the next
  // best: the file is no longer held, but it is only deleted, never read.
  if (!marked) ::DeleteFileW(AsWide(FFileName));
}

}  // namespace stp
