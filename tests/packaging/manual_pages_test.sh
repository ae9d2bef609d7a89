#!/usr/bin/env bash
# The manual pages lint cleanly (mandoc: no warnings or errors) and name every option the
# programs' help texts name. Arguments: the folder of the pages, the editor, the level tool.
set -uo pipefail
pages=$1 editor=$2 tool=$3
command -v mandoc >/dev/null 2>&1 || { echo "mandoc is not installed: skipped"; exit 77; }
status=0
# The pages name each other, so the lint looks them up beside each other.
MANPATH=$pages mandoc -T lint -W warning "$pages"/*.1 || { echo "mandoc found faults"; status=1; }

# Each --option (or -o) of a help text must appear in the page as the macro Fl that sets it.
covers() {  # covers PAGE HELP-TEXT
  local page=$1 option
  for option in $(grep -oE '(^|[[ ])--?[a-z][a-z-]*' <<<"$2" | tr -d '[ ' | sort -u); do
    grep -qE "(^\.| )Fl ${option#-}( |$)" "$page" || {
      echo "$(basename "$page") does not name $option"
      status=1
    }
  done
}
covers "$pages/brimstack-editor.1" "$("$editor" --help)"
help=$("$tool" --help)
for command in info check render export import replace new resize find sheet recover init diff \
    dump undump merge git-setup; do
  help+=$'\n'$("$tool" "$command" --help)
  grep -qE "^\.Cm $command( |$)" "$pages/brimstack-level.1" || {
    echo "brimstack-level.1 does not name the command $command"
    status=1
  }
done
covers "$pages/brimstack-level.1" "$help"
exit $status
