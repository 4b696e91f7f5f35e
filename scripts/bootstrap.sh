#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian bookworm machine.
# Quiet and quick when everything is already there; safe to run again.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build pkg-config python3
  mingw-w64 libz-mingw-w64-dev zlib1g-dev libdeflate-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libgcrypt20-dev libcrypto++-dev php-cli
  wine64 xvfb x11-utils xdotool fonts-wqy-zenhei imagemagick locales time
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine runs under zh_CN.UTF-8 so that its ANSI code page is 936, as on the
# Chinese Windows the installer is made for.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  echo "bootstrap: generating zh_CN.UTF-8"
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
