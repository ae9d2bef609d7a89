#!/usr/bin/env bash
# Takes the metainfo's two screenshots from the real window: the editor on LEVEL01, and on LEVEL03
# after four presses of Tab with its links shown (F2), each under an Xvfb of its own in a working
# folder laid out by brimstack-level init in a scratch folder. CI runs it; the pictures are what
# the metainfo's <screenshots> name (docs/editor-level01.png, docs/editor-level03-links.png).
#   scripts/take-screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: take-screenshots.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
xvfb=""
editor=""
finish() {
  [ -z "$editor" ] || kill "$editor" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
mkdir -p "$HOME"
"$build/brimstack-level" init "$scratch/work" >/dev/null

shoot() {  # shoot LEVEL FILE KEYS...: the window on LEVEL once the keys are pressed, into FILE
  local level=$1 file=$2
  shift 2
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$scratch/display")"
  (cd "$scratch/work" && exec "$build/brimstack-editor" "$level" >/dev/null 2>&1) &
  editor=$!
  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --class '^org[.]example[.]BrimstackEditor$' 2>/dev/null | head -n 1) &&
      [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "take-screenshots: no window for $level" >&2; exit 1; }
  sleep 2  # the tile atlas is cut and the panels drawn
  for key in "$@"; do
    xdotool key --window "$window" "$key"
    sleep 0.3
  done
  sleep 1
  import -window "$window" "$out/$file"
  kill "$editor" && wait "$editor" 2>/dev/null || true
  editor=""
  kill "$xvfb" && wait "$xvfb" 2>/dev/null || true
  xvfb=""
  rm -f "$scratch/display"
  echo "take-screenshots: $out/$file"
}
shoot LEVEL01.RVL editor-level01.png
shoot LEVEL03.RVL editor-level03-links.png Tab Tab Tab Tab F2
