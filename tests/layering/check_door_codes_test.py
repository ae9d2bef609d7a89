#!/usr/bin/env python3
"""The door-code check (scripts/check-door-codes.py) on a small tree of its own: door arithmetic
outside level/door_code.h is refused, the products by 256 that are no door code pass, and the
repository itself passes."""
import importlib.util
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-door-codes.py")
source = importlib.util.spec_from_file_location("check_door_codes", SCRIPT)
check_door_codes = importlib.util.module_from_spec(source)
source.loader.exec_module(check_door_codes)


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


class CheckDoorCodesTest(unittest.TestCase):
    def test_door_arithmetic_is_refused_outside_its_header(self):
        cases = [
            # (file, one line of code, the reason it is refused, or None when it passes)
            ("src/editor/link.cpp", "grid[h][v] = exit.h * 256 + exit.v;", "arithmetic by 256"),
            ("src/drawing/lines.cpp", "const int h = code / 256;", "arithmetic by 256"),
            ("src/drawing/lines2.cpp", "const int v = code % 256;", "arithmetic by 256"),
            ("tests/level/a_test.cpp", "code *= 256;", "arithmetic by 256"),
            ("src/level_tool/x.cpp", "return v + 256 * h;", "arithmetic by 256"),
            ("src/level_tool/y.cpp", "return exitV + 0x100 * exitH;", "arithmetic by 256"),
            ("bench/b.cpp", "const int word = 256 *\n    exitH + exitV;", "arithmetic by 256"),
            ("fuzz/f.cpp", "int c = doorCodeFor(3, 4);", "old spelling"),
            ("src/level/include/level/door_code.h", "return exitH * 256 + exitV;", None),
            ("src/level/reader.cpp", "const int w = byte(4) + 256 * reader.byte(5);", None),
            ("tests/support/r.h", "model.mapH = at(4) + 256 * bytes[5];", None),
            ("src/level/include/level/marker.h", "constexpr int m = kRunMarker * 256 + kRunMarker;",
             None),
            ("src/level/level_file.cpp", "return high * 256 + low;", None),
            ("src/level/other_file.cpp", "return high * 256 + low;", "arithmetic by 256"),
            ("src/drawing/text.cpp", 'const char* s = "H * 256 + V"; // code / 256', None),
            ("src/drawing/simd.cpp", "__m256i* row = rows + 256;", None),
        ]
        with tempfile.TemporaryDirectory() as root:
            for path, line, _ in cases:
                write(root, path, line + "\n")
            problems = check_door_codes.check(root)
            for path, line, reason in cases:
                found = [p for p in problems if p.startswith(path + ":1:")]
                if reason is None:
                    self.assertEqual(found, [], f"{path}: {line}")
                else:
                    self.assertEqual(len(found), 1, f"{path}: {line}: {problems}")
                    self.assertIn(reason, found[0])

    def test_the_repository_makes_door_codes_in_one_place(self):
        root = os.path.join(os.path.dirname(SCRIPT), "..")
        self.assertEqual(check_door_codes.check(root), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
