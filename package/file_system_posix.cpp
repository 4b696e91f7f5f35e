// POSIX side of the file layer: descriptors, pread, UTF-8 paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"

namespace stp {
namespace {

// System calls take the UTF-16 path converted to UTF-8.
std::string NativePath(const std::u16string& path) { return ToUtf8(path); }

std::u16string ErrnoText(int code) { return FromUtf8(std::strerror(code)); }

// Reads with pread at its own FPosition, so the descriptor's shared file offset is never moved;
// Seek only changes FPosition.
class TDescriptorSource : public TPackageSource {
 public:
  // Owned when owned is true, else borrowed.
  TDescriptorSource(int fd, bool owned) : FFile(owned ? fd : -1), FFd(fd) {}
  std::int64_t Size() override {
    struct stat st;
    if (::fstat(FFd, &st) != 0) throw EReadError(u"Stream read error");
    return static_cast<std::int64_t>(st.st_size);
  }
  void Seek(std::int64_t Offset) override {
    // Offsets past the end are accepted; pread then returns 0, which callers see as end of file.
    if (Offset < 0) throw EReadError(u"Stream read error");
    FPosition = Offset;
  }
  std::size_t Read(void* Buffer, std::size_t Count) override {
    for (;;) {
      // A short count is returned as it is; only EINTR is retried, and any other failure raises
      // EReadError.
      const ssize_t n = ::pread(FFd, Buffer, Count, static_cast<off_t>(FPosition));
      if (n >= 0) {
        FPosition += n;
        return static_cast<std::size_t>(n);
      }
      if (errno != EINTR) throw EReadError(u"Stream read error");
    }
  }

 private:
  // Set to -1 when borrowed, so the destructor does not close the caller's descriptor; FFd is what
  // every call uses.
  OwnedNativeFile FFile;  // empty when borrowed
  int FFd;
  std::int64_t FPosition = 0;
};

}  // namespace

TNativeFile NativeFileTraits::Empty() noexcept { return -1; }
bool NativeFileTraits::Valid(TNativeFile f) noexcept { return f >= 0; }
void NativeFileTraits::Close(TNativeFile f) noexcept { ::close(f); }

std::unique_ptr<TPackageSource> OpenFileSource(const std::u16string& FileName) {
  const int fd = ::open(NativePath(FileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw EFOpenError(FormatText2(u"Cannot open file \"%s\". %s", FileName, ErrnoText(errno)));
  }
  // From here the descriptor is closed if the directory check throws.
  OwnedNativeFile owner(fd);
  struct stat st;
  // Opening a directory read-only succeeds on POSIX, so it is refused here. The EISDIR text is
  // also used when fstat itself failed.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    throw EFOpenError(FormatText2(u"Cannot open file \"%s\". %s", FileName, ErrnoText(EISDIR)));
  }
  return std::make_unique<TDescriptorSource>(owner.Release(), true);
}

std::unique_ptr<TPackageSource> BorrowFileSource(TNativeFile File) {
  return std::make_unique<TDescriptorSource>(File, false);
}

TOutputFile::TOutputFile(const std::u16string& FileName) : FFileName(FileName) {
  // The 0666 mode is reduced by the process umask, and an existing file is truncated.
  FFile.Reset(::open(NativePath(FileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!FFile) {
    throw EFCreateError(FormatText2(u"Cannot create file \"%s\". %s", FileName, ErrnoText(errno)));
  }
}

void TOutputFile::Write(const void* Buffer, std::size_t Count) {
  // After Close, FFile is empty, so a later Write raises instead of using a closed descriptor.
  if (!FFile) throw EWriteError(u"Stream write error");
  auto* p = static_cast<const char*>(Buffer);
  while (Count > 0) {
    const ssize_t n = ::write(FFile.Get(), p, Count);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever.
    if (n <= 0) throw EWriteError(u"Stream write error");
    p += n;
    Count -= static_cast<std::size_t>(n);
  }
}

void TOutputFile::Close() {
  if (!FFile) return;
  // Release comes first, so the destructor never closes the descriptor again. An EINTR from close
  // is not reported as a failure. A second Close returns at the check above.
  if (::close(FFile.Release()) != 0 && errno != EINTR) throw EWriteError(u"Stream write error");
}

bool FolderExists(const std::u16string& Path) {
  struct stat st;
  return ::stat(NativePath(Path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// stat follows symbolic links, so a link to a file counts as a file.
bool FileExists(const std::u16string& Path) {
  struct stat st;
  return ::stat(NativePath(Path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::u16string& Path) {
  // This fails when the folder already exists; the 0777 mode is reduced by the umask.
  return ::mkdir(NativePath(Path).c_str(), 0777) == 0;
}

bool RemoveFile(const std::u16string& Path) { return ::unlink(NativePath(Path).c_str()) == 0; }

}  // namespace stp
