#!/usr/bin/env bash
# The users' README the package installs lists the keys and buttons as the editor's --help (and
# its F1 list) does, line for line, in the same order. Arguments: the README, the editor.
set -uo pipefail
readme=$1 editor=$2
keys=$("$editor" --help | sed -n '/^Keys and buttons/,/^$/p' | sed '1d;$d')
[ -n "$keys" ] || { echo "user README: --help lists no keys"; exit 1; }
listed=$(grep -Fx -f <(printf '%s\n' "$keys") "$readme")
if [ "$listed" != "$keys" ]; then
  echo "user README: its keys are not --help's:"
  diff <(printf '%s\n' "$keys") <(printf '%s\n' "$listed")
  exit 1
fi
