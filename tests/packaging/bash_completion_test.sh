#!/usr/bin/env bash
# Completes a few brimstack-level command lines with the completion the package installs, in a
# temporary folder of its own holding levels, a Tiled map and a folder. Argument: the completion.
set -uo pipefail
completion=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/completion-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir levels
touch LEVEL01.RVL LEVEL02.RVL map.tmj notes.txt
# shellcheck source=/dev/null
source "$completion"
status=0
expect() {  # expect "WANTED WORDS" WORD... : completes the last word of the command line
  local wanted=$1
  shift
  COMP_WORDS=(brimstack-level "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _brimstack_level 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  got=${got% }
  if [ "$got" != "$wanted" ]; then
    echo "brimstack-level $*: got '$got', wanted '$wanted'"
    status=1
  fi
}
expect "recover render replace resize" re
expect "import info init" i
expect "diff dump" d
expect "--png" diff LEVEL01.RVL LEVEL02.RVL --p
expect "LEVEL01.RVL LEVEL02.RVL levels" merge LEVEL01.RVL ""
expect "--help --version" --
expect "LEVEL01.RVL LEVEL02.RVL levels" check ""
expect "LEVEL02.RVL" info LEVEL02
expect "levels map.tmj" import ""
expect "levels" init ""
expect "--links" render LEVEL01.RVL --li
expect "--door" find LEVEL01.RVL --d
expect "LEVEL01.RVL LEVEL02.RVL levels" resize ""
expect "--drop --force --help --list --pick" recover --
expect "levels" render LEVEL01.RVL --resources ""
expect "" render LEVEL01.RVL --scale ""
exit $status
