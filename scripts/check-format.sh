#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says (Debian's
# clang-format); prints the files that are not and how, and fails. Run clang-format -i on them to
# mend. Usage: scripts/check-format.sh [ROOT]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
failed=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
    echo "check-format: $file is not formatted:"
    clang-format "$file" | diff -u "$file" - | head -n 20 || true
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "check-format: ${#files[@]} files formatted"
exit "$failed"
