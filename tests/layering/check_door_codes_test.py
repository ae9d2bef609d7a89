#!/usr/bin/env python3
"""The door-code check (scripts/check-door-codes.py) on a small tree of its own: door arithmetic
outside level/door_code.h is refused, the products by 256 that are no door code pass, and the
repository itself passes."""
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the test leaves the tree as it found it
from check_cases import REPOSITORY, assert_cases, load, write  # noqa: E402

check_door_codes = load("check-door-codes.py")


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
            assert_cases(self, problems, cases)

    def test_the_repository_makes_door_codes_in_one_place(self):
        self.assertEqual(check_door_codes.check(REPOSITORY), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
