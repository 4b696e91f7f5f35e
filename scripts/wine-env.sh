#!/usr/bin/env bash
# The Windows test rig: a throwaway Wine prefix with its own X server.
#
#   wine-env.sh setup   DIR             fresh prefix + Xvfb under DIR
#   wine-env.sh run     DIR PROG [ARGS] run a Windows program inside it
#   wine-env.sh shell   DIR CMD [ARGS]  run a Linux command with its environment
#   wine-env.sh cleanup DIR             stop Wine and the X server
#
# Wine runs under zh_CN.UTF-8 so the ANSI code page is 936, as on the Chinese
# Windows the installer is for; the Chinese and dialog fonts are mapped to
# WenQuanYi Zen Hei, or Chinese text would draw as boxes. HOME is private to
# the prefix because Wine links the profile's Desktop and Documents to it.
set -euo pipefail

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

cmd=${1:?usage: wine-env.sh setup|run|shell|cleanup DIR ...}
dir=${2:?missing DIR}
shift 2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

load_env() {
  if [ ! -f "$dir/env" ]; then
    echo "wine-env: $dir is not set up (run: wine-env.sh setup $dir)" >&2
    exit 1
  fi
  # shellcheck disable=SC1091
  . "$dir/env"
}

stop_all() {
  if [ -f "$dir/env" ]; then
    (. "$dir/env" && "$WINESERVER" -k 2>/dev/null) || true
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid"
  fi
}

free_display() {
  local n
  for n in $(seq 91 250); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"
      return
    fi
  done
  echo "wine-env: no free X display" >&2
  exit 1
}

write_fonts_reg() {
  # regedit reads UTF-16LE with a byte-order mark.
  local face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "宋体" "SimSun" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
    # R: is a CD-ROM drive, for tests that must tell drive types apart.
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\r\n"r:"="cdrom"\r\n'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$dir/fonts.reg"
}

case "$cmd" in
  setup)
    stop_all
    rm -rf "$dir"
    mkdir -p "$dir/home" "$dir/prefix" "$dir/screenshots"
    display=$(free_display)
    setsid Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp \
      </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      sleep 0.1
    done
    cat >"$dir/env" <<ENV
export DISPLAY=:$display
export WINEPREFIX="$dir/prefix"
export WINEARCH=win64
export HOME="$dir/home"
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG=-all
export STP_WINE_DIR="$dir"
ENV
    load_env
    "$WINE" wineboot --init </dev/null >"$dir/wineboot.log" 2>&1
    write_fonts_reg
    "$WINE" regedit /S "$dir/fonts.reg" </dev/null >>"$dir/wineboot.log" 2>&1
    mkdir -p "$dir/cdrom"
    ln -sfn "$dir/cdrom" "$WINEPREFIX/dosdevices/r:"
    "$WINESERVER" -w
    echo "wine-env: prefix ready in $dir (DISPLAY :$display)"
    ;;
  run)
    load_env
    prog=${1:?missing program}
    shift
    exec "$WINE" "$prog" "$@"
    ;;
  shell)
    load_env
    exec "$@"
    ;;
  cleanup)
    stop_all
    echo "wine-env: stopped"
    ;;
  *)
    echo "wine-env: unknown command $cmd" >&2
    exit 2
    ;;
esac
