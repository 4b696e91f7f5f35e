// The files and folders the package code touches, behind one portable
// interface: read-only sources, output files, and folder queries. Paths are
// UTF-16 texts; the Windows side hands them to the ...W calls, the POSIX side
// converts them to UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/owned.h"
#include "package/package_source.h"

namespace stp {

// A native file: HANDLE on Windows (kept as void* so this header does not
// pull in <windows.h>), a descriptor elsewhere.
#ifdef _WIN32
using TNativeFile = void*;
#else
using TNativeFile = int;
#endif

struct NativeFileTraits {
  static TNativeFile Empty() noexcept;
  static bool Valid(TNativeFile f) noexcept;
  static void Close(TNativeFile f) noexcept;
};
using OwnedNativeFile = Owned<TNativeFile, NativeFileTraits>;

// Opens an existing file for reading, shared with nobody while it is open
// (Windows: share mode 0). Raises EFOpenError.
std::unique_ptr<TPackageSource> OpenFileSource(const std::u16string& FileName);
// A source over a file someone else opened and keeps (the wizard holds its
// package file open without sharing from creation to the end of extraction).
// The file is not closed here; reading starts wherever Seek puts it.
std::unique_ptr<TPackageSource> BorrowFileSource(TNativeFile File);

// Where written bytes go: an output file, or memory in tests and tools.
class TByteSink {
 public:
  virtual ~TByteSink() = default;
  // Writes all Count bytes or raises EWriteError.
  virtual void Write(const void* Buffer, std::size_t Count) = 0;
};

// A file created for writing (an existing one is truncated), not shared
// while open. Raises EFCreateError when it cannot be created.
class TOutputFile : public TByteSink {
 public:
  explicit TOutputFile(const std::u16string& FileName);
  ~TOutputFile() override = default;  // closes; errors there are lost, see Close
  void Write(const void* Buffer, std::size_t Count) override;
  // Closes the file, raising EWriteError when the system reports that the
  // data did not reach it. Nothing happens on a second call.
  void Close();
  const std::u16string& FileName() const { return FFileName; }

 private:
  std::u16string FFileName;
  OwnedNativeFile FFile;
};

// Collects written bytes in memory.
class TStringSink : public TByteSink {
 public:
  void Write(const void* Buffer, std::size_t Count) override {
    FBytes.append(static_cast<const char*>(Buffer), Count);
  }
  std::string& Bytes() { return FBytes; }

 private:
  std::string FBytes;
};

bool FolderExists(const std::u16string& Path);
// True for an existing file that is not a folder.
bool FileExists(const std::u16string& Path);
// Creates one folder (its parent must exist). False when that fails; the
// reason is not kept, since the file created in it fails later anyway.
bool CreateFolder(const std::u16string& Path);
// Removes a file; false when it was not there or cannot be removed.
bool RemoveFile(const std::u16string& Path);

// Conversions to and from the standard library's paths, for the tools and
// the folder scan of the writer.
std::filesystem::path ToFsPath(const std::u16string& Path);
std::u16string FromFsPath(const std::filesystem::path& Path);

}  // namespace stp
