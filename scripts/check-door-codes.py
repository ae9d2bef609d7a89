#!/usr/bin/env python3
"""Checks that door codes are made and read in one place: level/door_code.h. A door keeps its exit
as H * 256 + V, so any other C++ file of the tree that multiplies, divides or takes the remainder
by 256 is doing a door's arithmetic by hand, which is how a code that is no door gets written.
The few products by 256 that are not door codes are allowed by their shape or by name below,
each with its reason. Comments and string literals are not code and are not looked at.
Prints one line per offence, naming the file, its line and why, and exits 1 if there is any.
Usage: check-door-codes.py [ROOT] (default: the repository holding it)."""
import re
import sys

sys.dont_write_bytecode = True  # a check leaves the tree as it found it
import source_tree  # noqa: E402

DOOR_CODE_HEADER = "src/level/include/level/door_code.h"

# 256 (or 0x100) beside *, / or % (compound assignments too), on either side.
BY_256 = re.compile(r"(?:[*/%]=?\s*(?:256|0x100)\b)|(?:\b(?:256|0x100)\s*[*/%](?!/|\*))")

# Shapes that are never a door code, wherever they stand.
SHAPES = [
    # A little-endian word read from two bytes of a buffer: low + 256 * buffer[i + 1], or
    # + 256 * byte(i + 1). The high byte is a read of the buffer, never an exit's column.
    (re.compile(r"\+\s*256\s*\*\s*[A-Za-z_][\w.]*(?:\s*->\s*\w+)*\s*[\[(]"), "a byte pair"),
    # The level file's run marker: its two marker bytes as one cell value.
    (re.compile(r"\bkRunMarker\s*\*\s*256\s*\+\s*kRunMarker\b"), "the run marker"),
]

# Products by 256 that are no door code, by file and the code itself.
NAMED = {
    "src/level/level_file.cpp": [
        ("high * 256 + low", "a cell's value from its two bytes"),
    ],
    "src/level_tool/png_bands.cpp": [
        ("first * 256 + second", "zlib's header bytes as the word its check bits complete"),
    ],
    "src/platform/include/platform/bitmap.h": [
        ("4 * 256", "the largest colour table of a BMP"),
    ],
    "tests/platform/bitmap_test.cpp": [
        ("% 256", "a test picture's colour pattern"),
    ],
    "tests/level_tool/level_tool_test.cpp": [
        ("2 * 256 * 256", "a file larger than any level"),
    ],
}

# The older spellings of door_code.h's functions, which made a code of any exit; none may come
# back.
OLD_NAMES = re.compile(r"\b(doorCodeFor|doorExitH|doorExitV)\s*\(")
OLD_NAMES_KEPT_IN = {DOOR_CODE_HEADER}

CODE_PARTS = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'
    r"'(?:\\.|[^'\\\n])*'",
    re.S)


def code_only(text):
    """The text with comments and string and character literals blanked, newlines kept, so that
    offsets and line numbers stay as they were."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return CODE_PARTS.sub(blank, text)


def allowed_spans(path, code):
    spans = []
    for pattern, _ in SHAPES:
        spans += [m.span() for m in pattern.finditer(code)]
    for fragment, _ in NAMED.get(path, []):
        spans += [m.span() for m in re.finditer(re.escape(fragment), code)]
    return spans


def line_of(code, offset):
    return code.count("\n", 0, offset) + 1


def check_file(path, text):
    problems = []
    code = code_only(text)
    if path != DOOR_CODE_HEADER:
        spans = allowed_spans(path, code)
        for match in BY_256.finditer(code):
            start, end = match.span()
            if any(a <= start and end <= b for a, b in spans):
                continue
            source_line = text.splitlines()[line_of(code, start) - 1].strip()
            problems.append(f"{path}:{line_of(code, start)}: {source_line}: arithmetic by 256 "
                            f"outside level/door_code.h (a door code is made by doorCodeForExit "
                            f"and read by doorExitOf)")
    if path not in OLD_NAMES_KEPT_IN:
        for match in OLD_NAMES.finditer(code):
            problems.append(f"{path}:{line_of(code, match.start())}: {match.group(1)} is an old "
                            f"spelling: use doorCodeForExit or doorExitOf")
    return problems


def check(root):
    problems = []
    for path, text in source_tree.sources(root):
        problems += check_file(path, text)
    return problems


if __name__ == "__main__":
    sys.exit(source_tree.run(check))
