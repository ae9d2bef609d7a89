#!/usr/bin/env bash
# The desktop's way into the editor, from the committed packaging files alone, in a scratch
# desktop of its own (XDG folders and HOME in a temporary folder): the level type names
# LEVEL0<name>.RVL files and no others, a level opened as a file manager opens it (gio open, with
# the menu entry and a desktop database built here) starts the editor in the level's folder on
# that level, and the thumbnailer entry's command draws a thumbnail within the size asked.
# Arguments: the source tree, the editor, the level tool.
set -uo pipefail
top=$1 editor=$2 tool=$3
for program in update-mime-database update-desktop-database gio; do
  command -v "$program" >/dev/null 2>&1 || { echo "$program is not installed: skipped"; exit 77; }
done
id=org.example.BrimstackEditor
scratch=$(mktemp -d "${TMPDIR:-/tmp}/desktop-files-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "desktop files: $*"
  status=1
}
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_DATA_DIRS=$scratch/data \
  XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state
mkdir -p "$HOME" "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$scratch/bin" \
  "$scratch/levels here"
cp "$top/packaging/$id.mime.xml" "$XDG_DATA_HOME/mime/packages/$id.xml"
cp "$top/packaging/$id.desktop" "$XDG_DATA_HOME/applications/"
# The window's class is the entry's name (the window tests read it back), and the entry says so.
[ "$(sed -n 's/^StartupWMClass=//p' "$top/packaging/$id.desktop")" = "$id" ] ||
  fail "the menu entry's StartupWMClass is not $id"
update-mime-database "$XDG_DATA_HOME/mime" || fail "update-mime-database refused the level type"
update-desktop-database "$XDG_DATA_HOME/applications" || fail "update-desktop-database failed"

levels="$scratch/levels here"
for name in LEVEL01.RVL LEVEL0abc.RVL level01.rvl LEVEL1.RVL notes.txt; do
  cp "$top/assets/levels/LEVEL01.RVL" "$levels/$name"
done
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
for name in LEVEL01.RVL LEVEL0abc.RVL; do
  [ "$(type_of "$levels/$name")" = application/x-brimstack-level ] ||
    fail "$name is not a level to the desktop: $(type_of "$levels/$name")"
done
for name in level01.rvl LEVEL1.RVL notes.txt; do
  [ "$(type_of "$levels/$name")" != application/x-brimstack-level ] || fail "$name is a level"
done

# The menu entry runs brimstack-editor from PATH: here the built editor, without a display (it
# ends with status 1 once it has said where it works), its output and status kept.
cat >"$scratch/bin/brimstack-editor" <<SCRIPT
#!/bin/sh
env -u DISPLAY -u WAYLAND_DISPLAY '$editor' "\$@" >'$scratch/editor.out' 2>&1 </dev/null
echo \$? >'$scratch/editor.status'
SCRIPT
chmod +x "$scratch/bin/brimstack-editor"
PATH="$scratch/bin:$PATH" gio open "$levels/LEVEL01.RVL" || fail "gio open failed"
for _ in $(seq 100); do [ -f "$scratch/editor.status" ] && break; sleep 0.1; done
if [ ! -f "$scratch/editor.status" ]; then
  fail "opening LEVEL01.RVL started no editor"
else
  grep -qx "brimstack-editor: working folder $levels" "$scratch/editor.out" ||
    fail "the editor did not work in the level's folder: $(cat "$scratch/editor.out")"
  [ "$(cat "$scratch/editor.status")" = 1 ] ||
    fail "the editor ended with $(cat "$scratch/editor.status"): $(cat "$scratch/editor.out")"
fi

# The thumbnailer's command as a file manager runs it, the installed assets taken from the tree.
exec_line=$(sed -n 's/^Exec=//p' "$top/packaging/$id.thumbnailer")
[ "$(sed -n 's/^MimeType=//p' "$top/packaging/$id.thumbnailer")" = "application/x-brimstack-level;" ] ||
  fail "the thumbnailer is not for levels"
read -r -a words <<<"$exec_line"
command=()
for word in "${words[@]}"; do
  case "$word" in
    brimstack-level) command+=("$tool") ;;
    /usr/share/brimstack-editor) command+=("$top/assets") ;;
    %s) command+=(128) ;;
    %o) command+=("$scratch/thumbnail.png") ;;
    %i) command+=("$levels/LEVEL01.RVL") ;;
    *) command+=("$word") ;;
  esac
done
"${command[@]}" >/dev/null || fail "the thumbnailer's command failed: ${command[*]}"
size=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
print("%d %d" % struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else "none")
' "$scratch/thumbnail.png" 2>/dev/null)
[ "$size" = "120 60" ] || fail "the thumbnail of a 60 x 30 level within 128 pixels is $size"
exit $status
