#!/usr/bin/env bash
# Tests the Windows build under Wine: its unit and whole-run tests (ctest, with the Wine wrapper as
# the emulator, in one Wine prefix made for the run), the Windows level tool's output held to the
# Linux tool's byte for byte, and the real-window scenarios of the Linux window_tests program
# driving the Windows editor, each editor in a Wine prefix of its own on an Xvfb of its own.
#
#   scripts/test-windows.sh [WINDOWS_BUILD [LINUX_BUILD]]   (build-windows and build by default)
#
# The Windows build comes from scripts/build-windows.sh; the Linux build (for window_tests and the
# Linux level tool) is built here if it lacks them. BRIMSTACK_WINDOW_KILLS sets the number of kills
# of the Windows editor's saves (8 unless set).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
windows=$(realpath -m "${1:-$top/build-windows}")
linux=$(realpath -m "${2:-$top/build}")
wine_run="$top/scripts/wine-run.sh"
jobs=$(nproc)

stage_times=()
stage() {
  stage_name=$1
  stage_start=$(date +%s%N)
  echo "test-windows: $stage_name"
}
stage_done() {
  local ms=$((($(date +%s%N) - stage_start) / 1000000))
  stage_times+=("$(printf '%-26s %4d.%01d s' "$stage_name" $((ms / 1000)) $((ms % 1000 / 100)))")
}

"$top/scripts/install-deps.sh" --windows --window-tests
[ -x "$windows/brimstack-editor.exe" ] || {
  echo "test-windows: no Windows build in $windows (scripts/build-windows.sh makes one)" >&2
  exit 1
}
if [ ! -x "$linux/window_tests" ] || [ ! -x "$linux/brimstack-level" ]; then
  "$top/scripts/build.sh" "$linux"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/brim-windows-tests-XXXXXX")
export WINEPREFIX="$scratch/prefix"
finish() {
  WINEPREFIX="$scratch/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

# True when every failed test in the JUnit report ctest wrote failed without printing a line.
silent_failures_only() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as tree
failed = [case for case in tree.parse(sys.argv[1]).iter("testcase")
          if case.get("status") == "fail"]
silent = all(not (case.findtext("system-out") or "").strip() for case in failed)
sys.exit(0 if failed and silent else 1)
PY
}

stage "Wine prefix"
"$wine_run" --prepare
# One server for the prefix, up before the parallel tests and kept until the end (finish), with
# Wine's own services started by a first program whose streams lead nowhere: else the first
# tests race to start them, and one can fail before it runs; and services started by a test would
# hold its output open after it ended.
/usr/lib/wine/wineserver -p
"$wine_run" "$windows/brimstack-level.exe" --version </dev/null >/dev/null 2>&1 || true
stage_done

failed=()
stage "unit tests under Wine"
# A test whose Wine process ends at once, before the test has printed anything, is run once more
# on its own: Wine sometimes fails a start among many parallel ones (seen in about one CI run of
# two, a different test each time, in 0.01 s and with no output). A test that fails again, or
# that failed with output, fails the stage.
if ! ctest --test-dir "$windows" --output-on-failure --parallel "$jobs" --output-junit \
  "$scratch/unit-tests.xml"; then
  if silent_failures_only "$scratch/unit-tests.xml"; then
    echo "test-windows: rerunning the tests whose Wine process ended before printing anything"
    ctest --test-dir "$windows" --output-on-failure --rerun-failed || failed+=("unit tests")
  else
    failed+=("unit tests")
  fi
fi
stage_done

# The tool in a working folder of its own on drive Z:, each command beside the Linux tool's.
stage "level tool under Wine"
tool_folder="$scratch/tool"
mkdir -p "$tool_folder/BKResources"
cp "$top"/assets/BKResources/*.bmp "$tool_folder/BKResources/"
cp "$top"/assets/levels/LEVEL0*.RVL "$tool_folder/"
tool_failures=0
tool_runs=0
compare_tool() {  # compare_tool OUTPUT COMMAND...: the same status, console text and output file
  local output=$1
  shift
  local linux_status=0 windows_status=0
  tool_runs=$((tool_runs + 1))
  (cd "$tool_folder" && "$linux/brimstack-level" "$@" >linux.txt 2>&1) || linux_status=$?
  [ "$output" = - ] || mv "$tool_folder/$output" "$tool_folder/linux-$output"
  (cd "$tool_folder" && "$wine_run" "$windows/brimstack-level.exe" "$@" >windows.txt 2>&1) ||
    windows_status=$?
  local problem=""
  [ "$windows_status" -eq "$linux_status" ] ||
    problem="status $windows_status, not $linux_status"
  tr -d '\r' <"$tool_folder/windows.txt" | cmp -s - "$tool_folder/linux.txt" ||
    problem+="${problem:+; }its console text differs: $(tr -d '\r' <"$tool_folder/windows.txt")"
  if [ "$output" != - ] && ! cmp -s "$tool_folder/$output" "$tool_folder/linux-$output"; then
    problem+="${problem:+; }$output differs from the Linux tool's"
  fi
  if [ -n "$problem" ]; then
    echo "test-windows: brimstack-level.exe $*: $problem" >&2
    tool_failures=$((tool_failures + 1))
  else
    echo "test-windows: brimstack-level.exe $*: as on Linux (status $linux_status)"
  fi
}
compare_tool - info LEVEL01.RVL
compare_tool - check LEVEL03.RVL
compare_tool level01.png render LEVEL01.RVL -o level01.png
compare_tool level03.png render LEVEL03.RVL -o level03.png --scale 2 --no-objects
compare_tool level02.tmj export LEVEL02.RVL -o level02.tmj
cp "$tool_folder/linux-level02.tmj" "$tool_folder/level02.tmj"
compare_tool IMPORTED.RVL import level02.tmj -o IMPORTED.RVL
cmp -s "$tool_folder/IMPORTED.RVL" "$tool_folder/LEVEL02.RVL" || {
  echo "test-windows: the Windows tool's import of LEVEL02's export is not LEVEL02.RVL" >&2
  tool_failures=$((tool_failures + 1))
}
compare_tool sheet.png sheet -o sheet.png
compare_tool - check NOSUCH.RVL
compare_tool - diff LEVEL01.RVL LEVEL02.RVL
compare_tool diff.png diff LEVEL01.RVL LEVEL01.RVL --png diff.png --scale 2
compare_tool level02.txt dump LEVEL02.RVL -o level02.txt
compare_tool MERGED.RVL merge LEVEL01.RVL LEVEL01.RVL LEVEL02.RVL -o MERGED.RVL
echo "test-windows: level tool: $((tool_runs - tool_failures)) of $tool_runs commands as on Linux"
[ "$tool_failures" -eq 0 ] || failed+=("level tool")
stage_done

# A working folder and a level whose names hold letters beyond ASCII, and beyond the ANSI code page
# Wine gives (Greek under a Western one): init, info, check and render as on Linux, each tool in a
# parent folder of its own with the same relative names, the paths they print read with / for \.
stage "non-ASCII paths under Wine"
unicode_name="Übungs-Ordner é Ωλ"
mkdir -p "$scratch/unicode-linux" "$scratch/unicode-windows"
unicode_failures=0
compare_twins() {  # compare_twins OUTPUT COMMAND...: as compare_tool, each in its own parent folder
  local output=$1
  shift
  local linux_status=0 windows_status=0 problem=""
  (cd "$scratch/unicode-linux" && "$linux/brimstack-level" "$@" >out.txt 2>&1) || linux_status=$?
  (cd "$scratch/unicode-windows" && LC_ALL=C.UTF-8 "$wine_run" "$windows/brimstack-level.exe" "$@" \
    >out.txt 2>&1) || windows_status=$?
  [ "$windows_status" -eq "$linux_status" ] || problem="status $windows_status, not $linux_status"
  tr -d '\r' <"$scratch/unicode-windows/out.txt" | tr '\\' / |
    cmp -s - "$scratch/unicode-linux/out.txt" ||
    problem+="${problem:+; }its console text differs: $(tr -d '\r' <"$scratch/unicode-windows/out.txt")"
  if [ "$output" != - ] &&
    ! cmp -s "$scratch/unicode-linux/$output" "$scratch/unicode-windows/$output"; then
    problem+="${problem:+; }$output differs from the Linux tool's"
  fi
  if [ -n "$problem" ]; then
    echo "test-windows: brimstack-level.exe $*: $problem" >&2
    unicode_failures=$((unicode_failures + 1))
  else
    echo "test-windows: brimstack-level.exe $*: as on Linux (status $linux_status)"
  fi
}
compare_twins - init "$unicode_name"
compare_twins - info "$unicode_name/LEVEL01.RVL"
compare_twins - check "$unicode_name/LEVEL03.RVL"
compare_twins "$unicode_name/level01 ä.png" render "$unicode_name/LEVEL01.RVL" \
  -o "$unicode_name/level01 ä.png" --resources "$unicode_name/BKResources"
[ -s "$scratch/unicode-windows/$unicode_name/level01 ä.png" ] || {
  echo "test-windows: the Windows tool wrote no picture into $unicode_name" >&2
  unicode_failures=$((unicode_failures + 1))
}
# A level named on the editor's command line there, as a drop onto the .exe names it: the editor
# works in its folder, read from the UTF-16 command line (no display here: it then ends).
(cd "$scratch/unicode-windows" && env -u DISPLAY LC_ALL=C.UTF-8 timeout 120 "$wine_run" \
  "$windows/brimstack-editor.exe" "$unicode_name/LEVEL01.RVL" </dev/null >editor.txt 2>&1) || true
if tr -d '\r' <"$scratch/unicode-windows/editor.txt" |
  grep -qxF "brimstack-editor: working folder $unicode_name"; then
  echo "test-windows: brimstack-editor.exe $unicode_name/LEVEL01.RVL: works in $unicode_name"
else
  echo "test-windows: brimstack-editor.exe did not work in $unicode_name for its level:" \
    "$(tr -d '\r' <"$scratch/unicode-windows/editor.txt" | head -n 3)" >&2
  unicode_failures=$((unicode_failures + 1))
fi
[ "$unicode_failures" -eq 0 ] || failed+=("non-ASCII folder")
stage_done

# Both programs carry the icon, the version resource (the version found is printed) and the
# manifest, the editor as a window program; the zip its licence files and a stripped SDL2.dll.
stage "icon and version"
resource_failures=0
for program in brimstack-editor brimstack-level; do
  exe="$windows/$program.exe"
  wrestool -x -t 14 "$exe" -o "$scratch/$program.ico" 2>/dev/null || true
  if [ ! -s "$scratch/$program.ico" ] ||
    [ "$(icotool -l "$scratch/$program.ico")" != "$(icotool -l "$top/packaging/icons/brimstack.ico")" ]; then
    echo "test-windows: $program.exe does not carry packaging/icons/brimstack.ico" >&2
    resource_failures=$((resource_failures + 1))
  fi
  if ! wrestool -x --raw -t 16 "$exe" 2>/dev/null | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16-le", "replace")
found = {}
for key in ("ProductName", "FileDescription", "FileVersion", "ProductVersion", "OriginalFilename",
            "CompanyName", "LegalCopyright"):
    match = re.search(key + "\0+([^\0]+)", text)
    found[key] = match.group(1) if match else ""
print("test-windows: %s: %s %s, %s (%s)" % (sys.argv[1], found["ProductName"],
      found["FileVersion"], found["FileDescription"], found["OriginalFilename"]))
sys.exit(0 if found["ProductName"] == "Brimstack Editor" and found["FileVersion"] == sys.argv[2]
         and found["ProductVersion"] == sys.argv[2] and found["FileDescription"]
         and found["OriginalFilename"] == sys.argv[1] + ".exe"
         and found["CompanyName"] == "The Brimstack Editor developers"
         and "The Brimstack Editor developers" in found["LegalCopyright"] else 1)
' "$program" "$(cat "$windows/brimstack-version.txt")"; then
    echo "test-windows: $program.exe lacks its version resource or it is not the build's" >&2
    resource_failures=$((resource_failures + 1))
  fi
  # The manifest: per-monitor DPI awareness, long paths and UTF-8 as the ANSI code page.
  manifest=$(wrestool -x --raw -t 24 "$exe" 2>/dev/null | tr -d '\r')
  for setting in '<dpiAwareness[^>]*>PerMonitorV2<' '<longPathAware[^>]*>true<' \
    '<activeCodePage[^>]*>UTF-8<'; do
    grep -q "$setting" <<<"$manifest" || {
      echo "test-windows: $program.exe's manifest lacks $setting" >&2
      resource_failures=$((resource_failures + 1))
    }
  done
  # The editor is a window program (subsystem 2), the level tool a console one (3).
  subsystem=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
header = struct.unpack("<I", data[0x3C:0x40])[0]
print(struct.unpack("<H", data[header + 24 + 68:header + 24 + 70])[0])' "$exe")
  wanted=$([ "$program" = brimstack-editor ] && echo 2 || echo 3)
  if [ "$subsystem" != "$wanted" ]; then
    echo "test-windows: $program.exe has subsystem $subsystem, not $wanted" >&2
    resource_failures=$((resource_failures + 1))
  else
    echo "test-windows: $program.exe: subsystem $subsystem, manifest with DPI, long paths, UTF-8"
  fi
done
# The zip carries our licence and the third-party notices beside the programs, and SDL2.dll
# without its debugging sections.
zip_file=$(ls "$windows"/brimstack-editor-*-windows-x64.zip 2>/dev/null | head -n 1)
for notice in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  if [ -z "$zip_file" ] || ! unzip -l "$zip_file" "brimstack-editor/$notice" >/dev/null 2>&1; then
    echo "test-windows: the Windows zip lacks $notice" >&2
    resource_failures=$((resource_failures + 1))
  fi
done
if [ -n "$zip_file" ]; then
  unzip -p "$zip_file" brimstack-editor/SDL2.dll >"$scratch/SDL2.dll"
  if x86_64-w64-mingw32-objdump -h "$scratch/SDL2.dll" | grep -q '\.debug_'; then
    echo "test-windows: the zip's SDL2.dll carries debugging sections" >&2
    resource_failures=$((resource_failures + 1))
  fi
fi
[ "$resource_failures" -eq 0 ] || failed+=("icon and version")
stage_done

# The window program's console lines, with its streams leading to neither a pipe nor a file and
# no console to attach to (as when Explorer starts it), reach its log in %LOCALAPPDATA%.
stage "console lines to the log"
log_failures=0
find "$WINEPREFIX/drive_c" -name editor.log -delete 2>/dev/null || true
status=0
"$wine_run" "$windows/brimstack-editor.exe" --folder nowhere </dev/null >/dev/null 2>&1 ||
  status=$?
log=$(find "$WINEPREFIX/drive_c" -path '*brimstack-editor*' -name editor.log 2>/dev/null | head -n 1)
if [ "$status" -ne 2 ] || [ -z "$log" ] || ! grep -q 'cannot work in nowhere' "$log"; then
  echo "test-windows: the editor's console lines did not reach its log (status $status," \
    "log ${log:-not found}: $(cat "$log" 2>/dev/null))" >&2
  log_failures=1
  failed+=("console log")
else
  echo "test-windows: the editor's console lines reached ${log#"$WINEPREFIX/"}"
fi
stage_done

# Every editor gets a prefix of its own, copied from the run's (which nothing uses any more), so
# that no Wine desktop outlives the Xvfb it was started on into the next scenario. Left out: the
# Linux-only starts without a display; as the recovery is the Windows tool's to bring back from
# the Windows user's folder, the recovery after a kill; and the signals to end, which are POSIX's
# (the Windows editor takes the console's Ctrl+C and close events instead); and the scale kept in
# the settings, which the test writes where Linux keeps them (the Settings tests under Wine above
# read and write them in %APPDATA%).
stage "window scenarios under Wine"
# The run's server goes (it was made to stay), so that the prefix can be copied as it rests.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
template=$WINEPREFIX
BRIMSTACK_WINE_TEMPLATE="$template" \
  BRIMSTACK_EDITOR_COMMAND="$wine_run $windows/brimstack-editor.exe" \
  BRIMSTACK_WINDOW_KILLS="${BRIMSTACK_WINDOW_KILLS:-8}" \
  WINEPREFIX="" \
  ctest --test-dir "$linux" --output-on-failure --parallel "$jobs" \
  -R '^(WindowTest|WindowDesignerTest|Arrows/WindowScrollTest|Scales/WindowScaleTest)\.' \
  -E 'AfterAKillRecoverGivesBackThePaintedLevel|ASignalToEndKeepsThePaintedLevel|ASignalAtTheStartUpPrompt|TheScaleKeptInTheSettingsIsTheWindows' ||
  failed+=("window scenarios")
stage_done

printf 'test-windows: %s\n' "${stage_times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-windows: failed: ${failed[*]}" >&2
  exit 1
fi
