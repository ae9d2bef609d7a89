#!/usr/bin/env bash
# Builds the Windows editor, level tool and tests with MinGW-w64, and packs the editor for users
# into BUILD_DIR/brimstack-editor-VERSION-windows-x64.zip, VERSION the project's as the build was
# configured (BUILD_DIR/brimstack-version.txt). SDL2, zlib and libpng are built for Windows from
# Debian's source packages, GoogleTest from Debian's googletest sources and nlohmann-json taken
# from its header package; they are built once into BUILD_DIR/third-party and built again only
# when one of their Debian versions changes. Extra arguments go to the project's CMake configure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: build-windows.sh BUILD_DIR [CMAKE_OPTION...]" >&2; exit 2; }
build=$(realpath -m "$1")
shift
toolchain="$top/cmake/mingw-w64-x86_64.cmake"
third="$build/third-party"
prefix="$third/prefix"
jobs=$(nproc)
# Raised when the way the libraries are built changes, so that a cached prefix is built again.
recipe=1

stage_start=0
stage_times=()
# Builds left running in the background when a step fails end with the script.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
stage() {
  stage_name=$1
  stage_start=$(date +%s%N)
  echo "build-windows: $stage_name"
}
stage_done() {
  local ms=$((($(date +%s%N) - stage_start) / 1000000))
  stage_times+=("$(printf '%-22s %4d.%01d s' "$stage_name" $((ms / 1000)) $((ms % 1000 / 100)))")
}
quietly() {  # runs a command with its output in a log, shown only when it fails
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build-windows: failed: $* (the whole output is in $log)" >&2
    exit 1
  fi
}

stage "packages"
"$top/scripts/install-deps.sh" --windows
stage_done

# apt sees only a deb-src twin of the machine's main archive (its first source, whose server is
# read from the machine's own apt sources here and written nowhere else) through lists of its own,
# so the machine's package lists stay as they are. The security archive is left out: its source
# pool does not hold every package of the main one.
apt_dir="$third/apt"
apt_options=(-o "Dir::Etc::SourceList=/nonexistent" -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=root")
write_source_entry() {
  rm -rf "$apt_dir/sources"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN { RS = "" }
         NR == 1 {
           count = split($0, lines, "\n")
           for (i = 1; i <= count; i++) print (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i])
         }' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources/main.sources"
  elif [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" { $1 = "deb-src"; print; exit }' /etc/apt/sources.list \
      >"$apt_dir/sources/main.list"
  fi
  if [ ! -s "$apt_dir/sources/main.sources" ] && [ ! -s "$apt_dir/sources/main.list" ]; then
    echo "build-windows: no Debian archive found in the machine's apt sources" >&2
    exit 1
  fi
}

source_packages=(libsdl2 zlib libpng1.6)
# The version apt would fetch of each source package, from the .dsc file it names.
source_versions() {
  apt-get "${apt_options[@]}" source --print-uris "${source_packages[@]}" 2>/dev/null |
    awk '$2 ~ /\.dsc$/ { name = $2; sub(/\.dsc$/, "", name); print name }'
}
installed_version() { dpkg-query -W -f='${Version}' "$1"; }

stage "third-party sources"
write_source_entry
key=""
if apt-get "${apt_options[@]}" update -qq 2>"$apt_dir/update.log"; then
  dscs=$(source_versions)
  [ "$(echo "$dscs" | wc -w)" -eq ${#source_packages[@]} ] || {
    echo "build-windows: the archive did not offer all of ${source_packages[*]}" >&2
    exit 1
  }
  key="recipe $recipe; ${dscs//$'\n'/ }; googletest_$(installed_version googletest);"
  key+=" nlohmann-json3-dev_$(installed_version nlohmann-json3-dev)"
elif [ -f "$prefix/versions.txt" ]; then
  echo "build-windows: the archive did not answer; using the libraries built before" >&2
  key=$(cat "$prefix/versions.txt")
else
  cat "$apt_dir/update.log" >&2
  exit 1
fi
stage_done

if [ "$(cat "$prefix/versions.txt" 2>/dev/null)" = "$key" ]; then
  echo "build-windows: third-party libraries are up to date ($key)"
else
  stage "third-party build"
  rm -rf "$prefix" "$third/src" "$third/build"
  mkdir -p "$third/downloads" "$third/src" "$third/build" "$prefix"
  (cd "$third/downloads" &&
    quietly "$third/downloads.log" apt-get "${apt_options[@]}" source --download-only \
      "${source_packages[@]}")
  for dsc in $dscs; do
    quietly "$third/unpack.log" dpkg-source -x "$third/downloads/$dsc.dsc" "$third/src/$dsc"
  done
  src_of() { echo "$third/src/$(echo "$dscs" | tr ' ' '\n' | grep "^$1_")"; }
  cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRIMSTACK_THIRD_PARTY_PREFIX="$prefix"
         -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)

  # zlib and libpng are linked into the programs; SDL2 ships beside them as SDL2.dll, the way SDL
  # means to be used on Windows. The three build side by side.
  (
    # zlib's own CMake build; only its static library is built and installed, as libz.a.
    quietly "$third/zlib.log" cmake -S "$(src_of zlib)" -B "$third/build/zlib" "${cross[@]}"
    quietly "$third/zlib.log" cmake --build "$third/build/zlib" --target zlibstatic
    install -D -m 644 "$(src_of zlib)/zlib.h" "$prefix/include/zlib.h"
    install -D -m 644 "$third/build/zlib/zconf.h" "$prefix/include/zconf.h"
    install -D -m 644 "$third/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
    quietly "$third/libpng.log" cmake -S "$(src_of libpng1.6)" -B "$third/build/libpng" \
      "${cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_ROOT="$prefix"
    quietly "$third/libpng.log" cmake --build "$third/build/libpng" --target install
  ) &
  zlib_png=$!
  (
    quietly "$third/sdl2.log" cmake -S "$(src_of libsdl2)" -B "$third/build/sdl2" "${cross[@]}" \
      -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    quietly "$third/sdl2.log" cmake --build "$third/build/sdl2" --target install
  ) &
  sdl2=$!
  (
    quietly "$third/googletest.log" cmake -S /usr/src/googletest -B "$third/build/googletest" \
      "${cross[@]}" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    quietly "$third/googletest.log" cmake --build "$third/build/googletest" --target install
  ) &
  googletest=$!
  wait $zlib_png
  wait $sdl2
  wait $googletest
  # nlohmann-json is headers alone: the package's own headers and CMake files, which find the
  # headers relative to themselves.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  rm -rf "$third/src" "$third/build"
  echo "$key" >"$prefix/versions.txt"
  stage_done
fi

stage "configure"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DBRIMSTACK_THIRD_PARTY_PREFIX="$prefix" -DBRIMSTACK_BENCH=OFF -DBRIMSTACK_FUZZ=OFF \
  "$@" >"$build/configure.log" ||
  { cat "$build/configure.log" >&2; exit 1; }
stage_done

stage "build"
cmake --build "$build" --parallel "$jobs"
stage_done

stage "package"
package="$build/package/brimstack-editor"
version=$(cat "$build/brimstack-version.txt")
zip_file="$build/brimstack-editor-$version-windows-x64.zip"
rm -rf "$build/package" "$build"/brimstack-editor-*windows-x64.zip
mkdir -p "$package/BKResources"
# The programs without their debugging information, which the build folder keeps.
for program in brimstack-editor.exe brimstack-level.exe; do
  x86_64-w64-mingw32-strip -o "$package/$program" "$build/$program"
done
# SDL2.dll as SDL's build leaves it carries its debugging sections (about 0.9 MB); they go too.
x86_64-w64-mingw32-strip --strip-debug -o "$package/SDL2.dll" "$prefix/bin/SDL2.dll"
cp "$top"/assets/BKResources/*.bmp "$package/BKResources/"
cp "$top"/assets/levels/LEVEL0*.RVL "$package/"
sed 's/$/\r/' "$top/scripts/windows-readme.txt" >"$package/README.txt"
# Our licence, and the licences of the libraries the zip carries or the programs link.
sed 's/$/\r/' "$top/LICENSE" >"$package/LICENSE.txt"
sed 's/$/\r/' "$top/packaging/third-party-notices.txt" >"$package/THIRD-PARTY-NOTICES.txt"
(cd "$build/package" && quietly "$build/zip.log" zip -r -X -9 \
  "$zip_file" brimstack-editor)
stage_done

echo "build-windows: $zip_file"
printf 'build-windows: %s\n' "${stage_times[@]}"
