// Multi-step changes run inside an update bracket that must close on every
// path, or the object's update count stays raised and it never reports
// again. Internal to the data-table library.
#pragma once

#include <utility>

namespace stp::detail {

// Runs body, then close, also when body throws (the body's error is then
// rethrown unless close itself throws).
template <typename Body, typename Close>
void RunBracketed(Body&& body, Close&& close) {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    close();
    throw;
  }
  close();
}

}  // namespace stp::detail
