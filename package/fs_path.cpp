// Conversions to and from std::filesystem paths, for the tools that walk
// folders. Kept in their own file so the installer, which never uses them,
// does not link the library's locale machinery that std::filesystem needs.
#include "common/text.h"
#include "package/file_system.h"

namespace stp {

#ifdef _WIN32
std::filesystem::path ToFsPath(const std::u16string& Path) {
  return std::filesystem::path(
      std::wstring(reinterpret_cast<const wchar_t*>(Path.data()), Path.size()));
}

std::u16string FromFsPath(const std::filesystem::path& Path) {
  return FromWide(Path.native().c_str(), Path.native().size());
}
#else
std::filesystem::path ToFsPath(const std::u16string& Path) {
  return std::filesystem::path(ToUtf8(Path));
}

std::u16string FromFsPath(const std::filesystem::path& Path) { return FromUtf8(Path.native()); }
#endif

}  // namespace stp
