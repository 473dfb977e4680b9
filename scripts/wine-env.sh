# Sourced by the test and run scripts: a sandboxed Wine for this project.
#
# Everything lives under one scratch folder: a HOME of its own (so the prefix's Desktop, Documents and
# Downloads can never point into the real HOME), the template prefix, and per-test copies. The prefix has
# no Z: drive and no links out of drive_c, so nothing a Windows program does can reach the Linux files.

VELK_WINE64=/usr/lib/wine/wine64
VELK_WINESERVER=/usr/lib/wine/wineserver64

velk_wine_exports() {   # $1: prefix
  export WINEPREFIX="$1"
  export WINELOADER="$VELK_WINE64"
  export WINESERVER="$VELK_WINESERVER"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
  export WINEARCH=win64
}

# Cuts every way out of a prefix: the Z: drive (the Linux root), other device links, and links inside
# drive_c that point outside the prefix (shell folders linked to HOME).
velk_seal_prefix() {   # $1: prefix
  local prefix="$1" link target
  for link in "$prefix"/dosdevices/*; do
    case "$(basename "$link")" in c:) ;; *) rm -f "$link" ;; esac
  done
  while IFS= read -r -d '' link; do
    target=$(readlink -f "$link" || true)
    case "$target" in "$prefix"/*) ;; *) rm -f "$link"; mkdir -p "$link" ;; esac
  done < <(find "$prefix/drive_c" -type l -print0)
}

# Makes a booted, sealed prefix. Needs HOME set to a scratch folder by the caller.
velk_make_prefix() {   # $1: prefix
  local prefix="$1"
  case "$HOME" in /tmp/*|*/build/*) ;; *) echo "refusing to make a Wine prefix with HOME=$HOME" >&2; return 1 ;; esac
  velk_wine_exports "$prefix"
  "$VELK_WINE64" wineboot --init </dev/null >/dev/null 2>&1
  "$VELK_WINESERVER" -w
  velk_seal_prefix "$prefix"
  mkdir -p "$prefix/drive_c/velk-tests"
}

# Turns Wine's crash dialog off in a prefix (exported already): a program that crashes ends at once, with
# the exception and a backtrace on its standard error, instead of waiting for a click on the dialog.
velk_no_crash_dialog() {   # $1: prefix
  (cd "$1/drive_c" && "$VELK_WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
     </dev/null >/dev/null 2>&1)
}

# A crash fails a Windows program's run whatever exit code the process left. Under Wine that code tells
# nothing: a crashed process ends with the exception's code (5, as Linux sees 0xc0000005) when its own
# thread ends it and with 0 when winedbg's end of it comes first, and a program whose thread crashes while
# the program exits ends with the code it exits with. Prints the lines of a program's output (a file) that
# tell of a crash: Wine's line for the unhandled exception ("wine: Unhandled page fault ..."), winedbg's
# and its backtrace; true when there are any.
velk_crash_lines() {   # $1: the program's output
  grep -aE 'wine: Unhandled |^Unhandled exception: |^Backtrace:' "$1"
}

# Copies a prefix cheaply: the big Windows folder as hard links (Wine writes new files there, never in
# place), everything else (registry, users, program folders) as real copies.
velk_copy_prefix() {   # $1: template, $2: new prefix
  local from="$1" to="$2" entry
  mkdir -p "$to/drive_c"
  for entry in "$from"/* "$from"/.[!.]*; do
    [ -e "$entry" ] || continue
    [ "$(basename "$entry")" = drive_c ] && continue
    cp -a "$entry" "$to/"
  done
  for entry in "$from"/drive_c/*; do
    if [ "$(basename "$entry")" = windows ]; then
      cp -al "$entry" "$to/drive_c/"
      # The registry hives and the installer cache under windows are written in place: real copies.
      find "$to/drive_c/windows" -maxdepth 2 -type f \( -iname '*.dat' -o -iname '*.log' \) -exec sh -c 'cp --remove-destination "$0" "$0.tmp" && mv "$0.tmp" "$0"' {} \;
    else
      cp -a "$entry" "$to/drive_c/"
    fi
  done
}

# Starts Xvfb on a free display; sets DISPLAY and VELK_XVFB_PID.
velk_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VELK_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      kill -0 "$VELK_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}
