// A move-only owner for handles of any kind: one traits type per kind says
// what an empty handle is and how to close it, so every acquisition has
// exactly one owner and is released on every path.
#pragma once

#include <utility>

namespace stp {

template <typename H, typename Traits>
class Owned {
 public:
  Owned() noexcept : h_(Traits::Empty()) {}
  explicit Owned(H h) noexcept : h_(h) {}
  ~Owned() { Reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& o) noexcept : h_(o.Release()) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) Reset(o.Release());
    return *this;
  }

  H Get() const noexcept { return h_; }
  bool Valid() const noexcept { return Traits::Valid(h_); }
  explicit operator bool() const noexcept { return Valid(); }
  H Release() noexcept { return std::exchange(h_, Traits::Empty()); }
  void Reset(H h = Traits::Empty()) noexcept {
    H old = std::exchange(h_, h);
    if (Traits::Valid(old)) Traits::Close(old);
  }
  // For out-parameters: closes what is held and hands out the slot.
  H* Put() noexcept {
    Reset();
    return &h_;
  }

 private:
  H h_;
};

// Runs an action at scope exit unless dismissed; for undo-on-failure steps.
template <typename F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F f) : f_(std::move(f)) {}
  ~ScopeGuard() {
    if (active_) f_();
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  void Dismiss() noexcept { active_ = false; }

 private:
  F f_;
  bool active_ = true;
};

}  // namespace stp
