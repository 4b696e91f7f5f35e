// Owners for Win32 handles and COM interfaces, and the one seam where Win32
// and COM failures become EOSError. Shared by every Windows-facing helper.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <unknwn.h>

#include <string>
#include <string_view>
#include <utility>

#include "common/owned.h"

namespace stp {

struct KeyTraits {
  static HKEY Empty() { return nullptr; }
  static bool Valid(HKEY key) { return key != nullptr; }
  static void Close(HKEY key) { ::RegCloseKey(key); }
};
using OwnedKey = Owned<HKEY, KeyTraits>;

// CreateFileW reports failure with INVALID_HANDLE_VALUE, other calls with null.
struct FileTraits {
  static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
using OwnedFile = Owned<HANDLE, FileTraits>;

// Holds one reference to a COM interface and releases it on every path.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  T* Get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void Reset() noexcept {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  // For out-parameters (CoCreateInstance, QueryInterface).
  void** PutVoid() noexcept {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  // Asks the held object for another of its interfaces.
  template <typename U>
  HRESULT As(ComPtr<U>& other) const {
    return p_->QueryInterface(__uuidof(U), other.PutVoid());
  }

 private:
  T* p_ = nullptr;
};

// Raises EOSError for a Win32 error code, naming the call and, when given,
// the file or key it was about: "CreateFileW failed for "C:\x" (2): ...".
[[noreturn]] void ThrowWin32Error(unsigned long Code, std::u16string_view What,
                                  std::u16string_view Path = {});
// The same for GetLastError() of the call that just failed.
[[noreturn]] void ThrowLastError(std::u16string_view What, std::u16string_view Path = {});
// Raises EOSError when hr has its high bit set; otherwise returns it, so
// S_FALSE stays visible to the caller.
HRESULT ThrowIfFailed(HRESULT hr, std::u16string_view What);

// The system's text for an error code, without the trailing line break.
std::u16string SystemErrorText(unsigned long Code);

}  // namespace stp
