# Shared by build.sh and test.sh: configure and build the build trees.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}
# Warnings are errors in CI; locally they only warn.
WERROR=OFF
if [ -n "${CI:-}" ]; then WERROR=ON; fi

configure_and_build() {  # tree-dir, extra cmake args...
  local tree=$1
  shift
  if [ ! -f "$ROOT/$tree/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$ROOT/$tree" -G Ninja -DSTP_WERROR=$WERROR "$@" >"$ROOT/$tree.configure.log" 2>&1 ||
      { cat "$ROOT/$tree.configure.log"; return 1; }
  fi
  echo "== building $tree"
  cmake --build "$ROOT/$tree" -j"$JOBS"
}

build_native() { configure_and_build build; }
build_asan() { configure_and_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTP_SANITIZE=ON; }
# The Windows trees pack setup.exe's payload with the native tree's stp.
build_win64() {
  configure_and_build build/win64 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-x86_64-w64-mingw32.cmake" \
    -DSTP_HOST_TOOL="$ROOT/build/bin/stp"
}
# The shipped build is optimised for size: the installer is downloaded.
build_win32() {
  configure_and_build build/win32 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DSTP_BUILD_TESTS=OFF -DSTP_HOST_TOOL="$ROOT/build/bin/stp"
}
