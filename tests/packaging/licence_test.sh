#!/usr/bin/env bash
# Holds the licence files to one another: LICENSE is the MIT licence of the Brimstack Editor
# developers, the Debian copyright file is machine-readable, gives that licence word for word and a
# licence paragraph for every one it names (ours and each library we link or ship), the metainfo
# names it, and the Windows notices carry every library the zip ships (scripts/test-windows.sh
# finds both files in the zip). Argument: the source tree.
set -uo pipefail
top=$1
status=0
fail() {
  echo "licence: $*"
  status=1
}

licence=$top/LICENSE
copyright=$top/packaging/copyright
notices=$top/packaging/third-party-notices.txt
[ "$(head -n 1 "$licence")" = "MIT License" ] || fail "LICENSE is not the MIT licence"
grep -qx 'Copyright (c) [0-9-]* The Brimstack Editor developers' "$licence" ||
  fail "LICENSE does not name The Brimstack Editor developers"

[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
# Paragraphs are split on blank lines; a Files paragraph names its licence, a stand-alone one
# starts with its License line and carries the text.
python3 - "$copyright" "$licence" <<'PY' || status=1
import sys
paragraphs = open(sys.argv[1], encoding="utf-8").read().split("\n\n")
fields = []
for paragraph in paragraphs:
    record = {}
    for line in paragraph.strip("\n").split("\n"):
        if line.startswith((" ", "\t")):
            record[key] += "\n" + line[1:]
        else:
            key, _, value = line.partition(":")
            record[key] = value.strip()
    fields.append(record)
files = {r["Files"]: r for r in fields if "Files" in r}
texts = {r["License"].split("\n")[0]: r["License"].split("\n", 1)[1]
         for r in fields if "Files" not in r and "License" in r and "\n" in r["License"]}
faults = []
ours = files.get("*")
if not ours or ours["License"] != "Expat" or \
        "The Brimstack Editor developers" not in ours.get("Copyright", ""):
    faults.append("Files: * is not ours under Expat")
for library in ("nlohmann/*", "SDL2/*", "libpng/*", "zlib/*"):
    if library not in files:
        faults.append(f"no paragraph for {library}")
for name in {r["License"] for r in files.values()}:
    if name not in texts:
        faults.append(f"no text for the licence {name}")
for name in texts:
    if name not in {r["License"] for r in files.values()}:
        faults.append(f"the licence {name} is given but used by no files")
mit = open(sys.argv[2], encoding="utf-8").read().split("\n", 3)[3].strip("\n")
expat = "\n".join("" if line == "." else line for line in texts.get("Expat", "").split("\n"))
if expat != mit:
    faults.append("the Expat text is not LICENSE's")
for fault in faults:
    print("licence: copyright file:", fault)
sys.exit(1 if faults else 0)
PY

grep -q '<project_license>MIT</project_license>' \
  "$top/packaging/org.example.BrimstackEditor.metainfo.xml" || fail "the metainfo names no licence"
for library in SDL2 libpng zlib nlohmann-json; do
  grep -qi "^$library .*licen" "$notices" || fail "the notices do not give $library's licence"
done
exit $status
