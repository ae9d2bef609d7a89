#!/usr/bin/env bash
# A level opened the way a desktop user's programs open one, xdg-open LEVEL03.RVL, in a scratch
# desktop of its own (XDG folders and HOME in a temporary folder, the desktop database built here
# from the committed level type and menu entry) on an Xvfb server of its own: once as a desktop
# without its own opener does it (xdg-open reads the level type from the database itself) and
# once as GNOME does (through gio). Each time the menu entry's command starts the editor on that
# level, and its window, found by the class the entry names, is titled after the level.
# Arguments: the source tree, the editor, the level tool.
set -uo pipefail
top=$1 editor=$2 tool=$3
for program in xdg-open mimetype update-mime-database update-desktop-database gio Xvfb xdotool \
  xprop; do
  command -v "$program" >/dev/null 2>&1 || { echo "$program is not installed: skipped"; exit 77; }
done
id=org.example.BrimstackEditor
scratch=$(mktemp -d "${TMPDIR:-/tmp}/xdg-open-test.XXXXXX")
xvfb='' opener='' status=0
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }
trap 'stop "$opener"; [ -f "$scratch/editor.pid" ] && kill "$(cat "$scratch/editor.pid")" 2>/dev/null
  stop "$xvfb"; rm -rf "$scratch"' EXIT
fail() {
  echo "xdg-open: $*"
  status=1
}
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_DATA_DIRS=$scratch/data \
  XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID \
  KDE_FULL_SESSION WAYLAND_DISPLAY BROWSER
mkdir -p "$HOME" "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$scratch/bin"
cp "$top/packaging/$id.mime.xml" "$XDG_DATA_HOME/mime/packages/$id.xml"
cp "$top/packaging/$id.desktop" "$XDG_DATA_HOME/applications/"
update-mime-database "$XDG_DATA_HOME/mime" && update-desktop-database "$XDG_DATA_HOME/applications" ||
  { echo "xdg-open: the desktop database could not be built"; exit 1; }
levels="$scratch/levels here"
"$tool" init "$levels" >/dev/null || { echo "xdg-open: brimstack-level init failed"; exit 1; }

# The menu entry runs brimstack-editor from PATH: here the built editor, its process id kept so
# that the test can end it.
cat >"$scratch/bin/brimstack-editor" <<SCRIPT
#!/bin/sh
echo \$\$ >'$scratch/editor.pid'
exec '$editor' "\$@" >'$scratch/editor.out' 2>&1 </dev/null
SCRIPT
chmod +x "$scratch/bin/brimstack-editor"

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "xdg-open: Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"

for desktop in "" GNOME; do
  label=${desktop:-"a desktop without its own opener"}
  rm -f "$scratch/editor.pid"
  XDG_CURRENT_DESKTOP=$desktop PATH="$scratch/bin:$PATH" xdg-open "$levels/LEVEL03.RVL" \
    >"$scratch/xdg-open.out" 2>&1 &
  opener=$!
  window=''
  for _ in $(seq 300); do
    window=$(xdotool search --class "^${id//./[.]}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "$label: no editor window appeared: $(cat "$scratch/xdg-open.out" "$scratch/editor.out" 2>/dev/null)"
  else
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "$label: the window's class: $class"
    # The window is titled after the level once the level is read, a moment after it shows.
    wanted='_NET_WM_NAME(UTF8_STRING) = "LEVEL03.RVL – Brimstack Editor"'
    for _ in $(seq 100); do
      title=$(xprop -id "$window" _NET_WM_NAME)
      [ "$title" = "$wanted" ] && break
      sleep 0.1
    done
    [ "$title" = "$wanted" ] || fail "$label: the window's title: $title"
    grep -qx "brimstack-editor: working folder $levels" "$scratch/editor.out" ||
      fail "$label: the editor did not work in the level's folder: $(cat "$scratch/editor.out")"
  fi
  [ -f "$scratch/editor.pid" ] && kill "$(cat "$scratch/editor.pid")" 2>/dev/null
  for _ in $(seq 100); do xdotool search --class "^${id//./[.]}\$" >/dev/null 2>&1 || break; sleep 0.1; done
  stop "$opener"
  opener=''
done
exit $status
