#!/usr/bin/env bash
# CI: builds the .deb in its own build folder (default build-deb, or the folder named), unpacks it
# into a scratch root, checks its menu entry, level type, thumbnailer, metainfo, icons, manual
# pages, users' README and completion are in place and pass Debian's validators
# (desktop-file-validate, appstreamcli, mandoc, lintian with no tag at -I --pedantic), and runs
# the programs installed there: brimstack-level init lays out a working folder from the installed
# assets, check and info read its LEVEL01.RVL, and brimstack-editor --help answers without a
# display. It is the one way the package is made: the README names it and CI runs it.
#
# The package is unpacked with dpkg -x, not installed with dpkg --root: --root wants a dpkg
# database of its own in the scratch root, checks the dependencies against that empty database
# (SDL2 and libpng would have to be forced) and, run as root, records and chowns as a real install
# does. dpkg -x lays out the package's files exactly where an install puts them (the package has
# no maintainer scripts), needs no root and changes nothing outside the scratch folder. The
# dependencies themselves are checked on the package's Depends field.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build-deb"}
started=$(date +%s%N)

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

"$top/scripts/install-deps.sh" --package
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBRIMSTACK_BENCH=OFF \
  >/dev/null
# The package holds the two programs and its documents alone; the tests and the rest need not be
# built for it.
cmake --build "$build" --parallel "$(nproc)" --target brimstack-editor brimstack-level \
  brimstack-compressed-docs
rm -f "$build"/brimstack-editor_*.deb
if ! (cd "$build" && cpack -G DEB >cpack.log 2>&1); then
  cat "$build/cpack.log" >&2
  fail "cpack failed"
fi
debs=("$build"/brimstack-editor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single brimstack-editor .deb"
deb=${debs[0]}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The control fields: name, version, our maintainer, and the libraries the programs link.
[ "$(dpkg-deb -f "$deb" Package)" = brimstack-editor ] || fail "the package is not brimstack-editor"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
  [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
    fail "Depends does not name $library: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
share=$root/usr/share/brimstack-editor
for program in brimstack-editor brimstack-level; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not installed"
done
cmp -s "$top/packaging/README.user" "$root/usr/share/doc/brimstack-editor/README" ||
  fail "the users' README is not installed as committed"
for asset in "$top"/assets/BKResources/*.bmp "$top"/assets/levels/*.RVL; do
  installed=$share/${asset#"$top/assets/"}
  cmp -s "$asset" "$installed" || fail "${installed#"$root"} is not the committed ${asset#"$top/"}"
done

# The desktop files where desktops look for them, each as committed, and held to Debian's own
# validators: the menu entry, its metainfo, its icon in every hicolor size, the manual pages
# (lint of the installed, compressed pages), the completion, the copyright and changelog.
id=org.example.BrimstackEditor
usr=$root/usr/share
cmp -s "$top/packaging/$id.desktop" "$usr/applications/$id.desktop" ||
  fail "share/applications/$id.desktop is not the committed one"
cmp -s "$top/packaging/$id.metainfo.xml" "$usr/metainfo/$id.metainfo.xml" ||
  fail "share/metainfo/$id.metainfo.xml is not the committed one"
for size in 16 22 24 32 48 64 128 256; do
  cmp -s "$top/packaging/icons/${size}x$size.png" "$usr/icons/hicolor/${size}x$size/apps/$id.png" ||
    fail "the ${size}x$size icon is not installed as committed"
done
grep -qx "Icon=$id" "$usr/applications/$id.desktop" || fail "the menu entry names another icon"
grep -qx "Exec=brimstack-editor --user-folder %f" "$usr/applications/$id.desktop" ||
  fail "the menu entry does not start the editor in the user's folder or on the file given"
grep -qx "MimeType=application/x-brimstack-level;" "$usr/applications/$id.desktop" ||
  fail "the menu entry does not open levels"
cmp -s "$top/packaging/$id.mime.xml" "$usr/mime/packages/$id.xml" ||
  fail "share/mime/packages/$id.xml is not the committed level type"
cmp -s "$top/packaging/$id.thumbnailer" "$usr/thumbnailers/$id.thumbnailer" ||
  fail "share/thumbnailers/$id.thumbnailer is not the committed one"
for page in brimstack-editor brimstack-level; do
  gzip -dc "$usr/man/man1/$page.1.gz" | cmp -s "$top/packaging/man/$page.1" - ||
    fail "share/man/man1/$page.1.gz is not the committed page"
done
cmp -s "$top/packaging/bash-completion/brimstack-level" \
  "$usr/bash-completion/completions/brimstack-level" || fail "the completion is not installed"
for doc in copyright changelog.gz; do
  [ -f "$usr/doc/brimstack-editor/$doc" ] || fail "share/doc/brimstack-editor/$doc is missing"
done
desktop-file-validate "$usr/applications/$id.desktop" >"$scratch/desktop.out" 2>&1 ||
  { cat "$scratch/desktop.out" >&2; fail "desktop-file-validate refused the menu entry"; }
# Hints too are taken as faults: a clean entry gives none.
[ ! -s "$scratch/desktop.out" ] || { cat "$scratch/desktop.out" >&2; fail "desktop-file-validate"; }
appstreamcli validate --no-net "$usr/metainfo/$id.metainfo.xml" >"$scratch/appstream.out" 2>&1 ||
  { cat "$scratch/appstream.out" >&2; fail "appstreamcli refused the metainfo"; }
for page in brimstack-editor brimstack-level; do
  gzip -dc "$usr/man/man1/$page.1.gz" | MANPATH=$usr/man mandoc -T lint -W warning ||
    fail "mandoc found faults in the installed $page.1.gz"
done
# lintian at its most particular: any tag at all (error, warning, info or pedantic) fails.
lintian -I --pedantic --tag-display-limit 0 "$deb" >"$scratch/lintian.out" 2>&1 || true
cat "$scratch/lintian.out"
! grep -q '^[EWIPX]: ' "$scratch/lintian.out" || fail "lintian tagged $(basename "$deb")"

# init into a folder that does not exist yet, in the scratch folder: seven files, from the
# installed assets, not from the source tree the programs were built in.
work=$scratch/home/levels
tool=$root/usr/bin/brimstack-level
"$tool" init "$work" >"$scratch/init.out" || fail "init ended with status $?"
[ "$(head -n 1 "$scratch/init.out")" = "assets: $share" ] ||
  fail "init did not take the installed assets: $(head -n 1 "$scratch/init.out")"
[ "$(grep -c '^wrote ' "$scratch/init.out")" -eq 7 ] || fail "init did not write seven files"
for asset in "$top"/assets/BKResources/*.bmp "$top"/assets/levels/*.RVL; do
  name=${asset#"$top/assets/"}
  cmp -s "$asset" "$work/${name#levels/}" || fail "init's ${name#levels/} is not the committed one"
done

cd "$work"
[ "$("$tool" check LEVEL01.RVL)" = "LEVEL01.RVL: sound, 60 x 30 cells" ] ||
  fail "check LEVEL01.RVL did not find it sound"
"$tool" info LEVEL01.RVL >"$scratch/info.out" || fail "info ended with status $?"
grep -q '60 x 30' "$scratch/info.out" || fail "info did not give LEVEL01's size"

# The installed thumbnailer entry's command, as a file manager runs it (the installed paths read
# in the scratch root): a picture of LEVEL01 within 128 pixels.
thumbnail=()
read -r -a words <<<"$(sed -n 's/^Exec=//p' "$usr/thumbnailers/$id.thumbnailer")"
for word in "${words[@]}"; do
  case "$word" in
    brimstack-level) thumbnail+=("$tool") ;;
    /usr/*) thumbnail+=("$root$word") ;;
    %s) thumbnail+=(128) ;;
    %o) thumbnail+=("$scratch/thumbnail.png") ;;
    %i) thumbnail+=("$work/LEVEL01.RVL") ;;
    *) thumbnail+=("$word") ;;
  esac
done
"${thumbnail[@]}" >/dev/null || fail "the thumbnailer's command failed: ${thumbnail[*]}"
size=$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
print(*struct.unpack(">II", data[16:24]))' "$scratch/thumbnail.png")
[ "$size" = "120 60" ] || fail "the thumbnail of LEVEL01 is $size, not 120 60"

# A level opened as a file manager opens it (gio open, the desktop's opener, with a desktop
# database built from the installed menu entry and level type): the installed editor starts in
# the level's folder (without a display it then ends with status 1).
export XDG_DATA_HOME="$scratch/desktop" XDG_DATA_DIRS="$scratch/desktop" \
  XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$scratch/bin"
cp "$usr/applications/$id.desktop" "$XDG_DATA_HOME/applications/"
cp "$usr/mime/packages/$id.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" && update-desktop-database "$XDG_DATA_HOME/applications" ||
  fail "the desktop database could not be built from the package's files"
cat >"$scratch/bin/brimstack-editor" <<SCRIPT
#!/bin/sh
env -u DISPLAY -u WAYLAND_DISPLAY '$root/usr/bin/brimstack-editor' "\$@" >'$scratch/opened.out' 2>&1 </dev/null
echo \$? >'$scratch/opened.status'
SCRIPT
chmod +x "$scratch/bin/brimstack-editor"
HOME="$scratch/home" PATH="$scratch/bin:$PATH" gio open "$work/LEVEL03.RVL" ||
  fail "gio open LEVEL03.RVL failed"
for _ in $(seq 100); do [ -f "$scratch/opened.status" ] && break; sleep 0.1; done
grep -qx "brimstack-editor: working folder $work" "$scratch/opened.out" 2>/dev/null ||
  fail "opening LEVEL03.RVL did not start the installed editor in its folder"

env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/brimstack-editor" --help >"$scratch/help.out" ||
  fail "brimstack-editor --help ended with status $?"
grep -q '^Usage: brimstack-editor' "$scratch/help.out" ||
  fail "brimstack-editor --help gave no usage"

elapsed=$((($(date +%s%N) - started) / 1000000))
echo "check-deb: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) built, unpacked and run:" \
  "validators, init, check, info, thumbnail, a level opened, --help; $((elapsed / 1000)).$(printf '%03d' $((elapsed % 1000))) s"
