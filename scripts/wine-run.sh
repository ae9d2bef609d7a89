#!/usr/bin/env bash
# Runs a Windows program under Wine with Wine's own diagnostics off: ctest's emulator for the
# Windows build, and the start of the Windows editor in the window scenarios. The program takes
# over this script's process (the same process id), so what kills it kills the program.
#
# Wine keeps its state in a prefix. With WINEPREFIX set, that one is used, and made first (once,
# under a lock) if it does not exist yet: a test run makes one for all its programs and removes it.
# Without it, the program gets a prefix of its own in a temporary folder, removed with its
# wineserver when the program ends, however it ends; it is copied from BRIMSTACK_WINE_TEMPLATE
# (a prefix made before, only read) when that is set, which is far quicker than making one.
set -euo pipefail
wine_dir=/usr/lib/wine
[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM.exe [ARGUMENT...] | --prepare" >&2; exit 2; }
[ -x "$wine_dir/wine64" ] || { echo "wine-run: no $wine_dir/wine64 (install wine64)" >&2; exit 127; }
export WINEDEBUG=-all
# Mono and Gecko, which a new prefix offers to install, are not wanted; nor is the menu builder,
# which would write menu entries and file types into the user's own ~/.local/share.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

make_prefix() {
  # Without a display, as the prefix holds nothing of one. Its complaint about the 32-bit
  # rundll32, which a 64-bit Wine lacks, is harmless.
  DISPLAY='' "$wine_dir/wine64" wineboot -i >/dev/null 2>&1
  "$wine_dir/wineserver" -w
}

if [ -n "${WINEPREFIX:-}" ]; then
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
      flock 9
      [ -f "$WINEPREFIX/system.reg" ] || make_prefix
    ) 9>"$WINEPREFIX.lock"
  fi
  [ "$1" = --prepare ] && exit 0
  exec "$wine_dir/wine64" "$@"
fi
[ "$1" != --prepare ] || { echo "wine-run: --prepare needs WINEPREFIX" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/brim-wine-XXXXXX")
export WINEPREFIX="$folder/prefix"
template=${BRIMSTACK_WINE_TEMPLATE:-}
if [ -n "$template" ] && [ -f "$template/system.reg" ]; then
  # Wine writes only its registry files and the program's own new files in a prefix, so the
  # template's other files (some 700 MB of DLLs) are shared as hard links.
  mkdir "$WINEPREFIX"
  cp -al "$template/drive_c" "$WINEPREFIX/"
  find "$template" -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a {} "$WINEPREFIX/" \;
else
  make_prefix
fi
# The clean-up waits in a session of its own for this process (by then the program) to end.
# shellcheck disable=SC2016  # the inner script's own arguments
setsid bash -c 'tail --pid="$1" -s 0.2 -f /dev/null
                WINEPREFIX="$2" "$3/wineserver" -k 2>/dev/null
                rm -rf "$4"' cleanup $$ "$WINEPREFIX" "$wine_dir" "$folder" \
  </dev/null >/dev/null 2>&1 &
exec "$wine_dir/wine64" "$@"
