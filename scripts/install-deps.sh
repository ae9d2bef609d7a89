#!/usr/bin/env bash
# Installs the Debian packages the build and its tests need (mandoc lints the manual pages, git
# runs the level tool as a repository's diff and merge driver; shared-mime-info,
# desktop-file-utils and GLib's gio open a level as a desktop does), and
# with --window-tests those of the real-window tests too (xdg-utils and the shared-mime-info
# reader it asks on a desktop without an opener of its own, libfile-mimeinfo-perl, open a level
# as desktop programs do); --package adds what the .deb's check
# runs (dpkg-dev, and Debian's validators of the desktop entry, the metainfo and the package);
# --icons what scripts/make-icons.sh draws with; --windows the MinGW-w64 cross compilers, Wine to
# run what they build, and what the Windows build needs to fetch, unpack and package the sources
# of its third-party libraries.
# Packages already present are skipped; installs go through apt-get as root or sudo.
set -euo pipefail

packages=(cmake g++ make ninja-build pkg-config libsdl2-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev zlib1g-dev nlohmann-json3-dev clang-format python3 mandoc
          shared-mime-info desktop-file-utils libglib2.0-bin git)
for arg in "$@"; do
  case "$arg" in
    --window-tests) packages+=(xvfb xdotool imagemagick x11-utils xdg-utils libfile-mimeinfo-perl) ;;
    --package) packages+=(dpkg-dev desktop-file-utils appstream lintian) ;;
    --icons) packages+=(imagemagick icoutils) ;;
    --bench) packages+=(tiled) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                          binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine64 googletest
                          dpkg-dev xz-utils zip icoutils) ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and there is no sudo: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
