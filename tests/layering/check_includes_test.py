#!/usr/bin/env python3
"""The include check (scripts/check-includes.py) on a small tree of its own: each forbidden
include is refused with its reason, and the allowed ones pass."""
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the test leaves the tree as it found it
from check_cases import REPOSITORY, assert_cases, load, write  # noqa: E402

check_includes = load("check-includes.py")


class CheckIncludesTest(unittest.TestCase):
    def test_each_forbidden_include_is_refused_and_the_allowed_pass(self):
        cases = [
            # (file, include line, the reason it is refused, or None when it is allowed)
            ("src/level/level_grid.cpp", '#include "../platform/include/platform/screen.h"',
             "climbs out of its folder"),
            ("tests/level/a_test.cpp", '#include "../../src/level/level_file_paths.h"',
             "climbs out of its folder"),
            ("src/drawing/map_view.cpp", '#include "level/level_file_paths.h"',
             "no header of brim_drawing"),
            ("src/level_tool/info.cpp", '#include "editor/editor.h"',
             "brim_level_tool may not use brim_editor"),
            ("src/level/grid.cpp", "#include <SDL.h>", "only the SDL backend includes SDL"),
            ("src/platform/sdl/window.cpp", "#include <SDL.h>", None),
            ("src/editor/main.cpp", '#include "platform/sdl/sdl_platform.h"', None),
            ("src/editor/loop.cpp", '#include "platform/sdl/sdl_platform.h"',
             "brim_editor may not use brim_platform_sdl"),
            ("src/level/reader.cpp", '#include "level_file_paths.h"', None),
            ("src/drawing/panels.cpp", '#include "level/level_grid.h"', None),
            ("src/level/level_file.cpp", '#include "files/file_io.h"', None),
            ("src/files/twin.cpp", '#include "level/level_grid.h"',
             "brim_files may not use brim_level"),
            ("src/level/grid2.cpp", '#include "store/recovery.h"',
             "brim_level may not use brim_store"),
            ("src/drawing/atlas.cpp", '#include "store/recovery.h"',
             "brim_drawing may not use brim_store"),
            ("src/store/kept.cpp", '#include "drawing/panels.h"',
             "brim_store may not use brim_drawing"),
            ("src/editor/home.cpp", "#include <unistd.h>", "only the file layer's twins"),
            ("src/level_tool/threads.cpp", "#include <sys/stat.h>", "only the file layer's twins"),
            ("src/files/file_io_posix.cpp", "#include <sys/stat.h>", None),
        ]
        with tempfile.TemporaryDirectory() as root:
            write(root, "src/platform/include/platform/screen.h")
            write(root, "src/platform/sdl/include/platform/sdl/sdl_platform.h")
            write(root, "src/level/include/level/level_grid.h")
            write(root, "src/level/level_file_paths.h")
            write(root, "src/files/include/files/file_io.h")
            write(root, "src/store/include/store/recovery.h")
            write(root, "src/drawing/include/drawing/panels.h")
            write(root, "src/editor/include/editor/editor.h")
            for path, line, _ in cases:
                write(root, path, line + "\n")
            problems = check_includes.check(root)
            assert_cases(self, problems, cases)

    def test_the_repository_keeps_its_layers(self):
        self.assertEqual(check_includes.check(REPOSITORY), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
