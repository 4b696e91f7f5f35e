// Windows side of the file layer: CreateFileW handles, wide paths.
#include <windows.h>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"
#include "shellutil/win_owned.h"

namespace stp {
namespace {

// The system's text for the last error, or its number when it has none.
std::u16string LastErrorText() {
  // The error code is read before any other call can replace it.
  const DWORD code = ::GetLastError();
  const std::u16string text = SystemErrorText(code);
  return text.empty() ? IntToText(code) : text;
}

// Unlike the POSIX source, this reads through the handle's own file pointer: Seek moves it and
// Read advances it. A borrowed handle's position is therefore shared with its owner.
class THandleSource : public TPackageSource {
 public:
  // Owned when owned is true, else borrowed.
  THandleSource(HANDLE h, bool owned) : FFile(owned ? h : INVALID_HANDLE_VALUE), FHandle(h) {}
  std::int64_t Size() override {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(FHandle, &size)) throw EReadError(u"Stream read error");
    return size.QuadPart;
  }
  void Seek(std::int64_t Offset) override {
    LARGE_INTEGER to;
    to.QuadPart = Offset;
    // A negative offset is rejected before the call because of the short-circuit.
    if (Offset < 0 || !::SetFilePointerEx(FHandle, to, nullptr, FILE_BEGIN)) {
      throw EReadError(u"Stream read error");
    }
  }
  // A request larger than 0x40000000 bytes gets a short count, and callers read again. ReadFile
  // reports end of file as success with 0 bytes.
  std::size_t Read(void* Buffer, std::size_t Count) override {
    // ReadFile takes a 32-bit count.
    const DWORD want = Count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(Count);
    DWORD got = 0;
    if (!::ReadFile(FHandle, Buffer, want, &got, nullptr)) throw EReadError(u"Stream read error");
    return got;
  }

 private:
  // Holds INVALID_HANDLE_VALUE when borrowed, so the destructor leaves the caller's handle open;
  // FHandle is used for all I/O.
  OwnedNativeFile FFile;  // empty when borrowed
  HANDLE FHandle;
};

}  // namespace

TNativeFile NativeFileTraits::Empty() noexcept { return INVALID_HANDLE_VALUE; }
// Both null and INVALID_HANDLE_VALUE count as no handle.
bool NativeFileTraits::Valid(TNativeFile f) noexcept {
  return f != nullptr && f != INVALID_HANDLE_VALUE;
}
void NativeFileTraits::Close(TNativeFile f) noexcept { ::CloseHandle(f); }

std::unique_ptr<TPackageSource> OpenFileSource(const std::u16string& FileName) {
  // Share mode 0 makes other opens of the file fail while this handle is held; the sequential-scan
  // flag is only a caching hint.
  OwnedNativeFile file(::CreateFileW(AsWide(FileName), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    throw EFOpenError(FormatText2(u"Cannot open file \"%s\". %s", FileName, LastErrorText()));
  }
  return std::make_unique<THandleSource>(file.Release(), true);
}

std::unique_ptr<TPackageSource> BorrowFileSource(TNativeFile File) {
  return std::make_unique<THandleSource>(File, false);
}

TOutputFile::TOutputFile(const std::u16string& FileName) : FFileName(FileName) {
  // CREATE_ALWAYS replaces or truncates an existing file; share mode 0 keeps others out until
  // Close.
  FFile.Reset(::CreateFileW(AsWide(FileName), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!FFile) {
    throw EFCreateError(FormatText2(u"Cannot create file \"%s\". %s", FileName, LastErrorText()));
  }
}

void TOutputFile::Write(const void* Buffer, std::size_t Count) {
  if (!FFile) throw EWriteError(u"Stream write error");
  auto* p = static_cast<const char*>(Buffer);
  while (Count > 0) {
    // Each call writes at most 0x40000000 bytes because WriteFile takes a 32-bit count; the loop
    // sends the rest.
    const DWORD want = Count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(Count);
    DWORD done = 0;
    // A call that succeeds but writes nothing is treated as a failure, so the loop cannot spin.
    if (!::WriteFile(FFile.Get(), p, want, &done, nullptr) || done == 0) {
      throw EWriteError(u"Stream write error");
    }
    p += done;
    Count -= done;
  }
}

void TOutputFile::Close() {
  if (!FFile) return;
  // Release comes before CloseHandle, so the destructor will not close it again, and a second
  // Close returns at the check above.
  if (!::CloseHandle(FFile.Release())) throw EWriteError(u"Stream write error");
}

bool FolderExists(const std::u16string& Path) {
  const DWORD a = ::GetFileAttributesW(AsWide(Path));
  // A missing path gives INVALID_FILE_ATTRIBUTES, which is false here rather than a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::u16string& Path) {
  const DWORD a = ::GetFileAttributesW(AsWide(Path));
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(const std::u16string& Path) {
  // This fails when the parent is missing or the folder already exists.
  return ::CreateDirectoryW(AsWide(Path), nullptr) != 0;
}

bool RemoveFile(const std::u16string& Path) { return ::DeleteFileW(AsWide(Path)) != 0; }

}  // namespace stp
