#!/usr/bin/env python3
"""Checks the layering the build cannot: every #include of the product names a header of its own
library or of a library it may use (docs/ARCHITECTURE.md), and no include anywhere climbs out of
its folder with "../" (which would reach a header past the include paths). Only the SDL backend
includes SDL. Prints one line per offending include, naming the file, its line and why, and
exits 1 if there is any. Usage: check-includes.py [ROOT] (default: the repository holding it)."""
import os
import re
import sys

sys.dont_write_bytecode = True  # a check leaves the tree as it found it
import source_tree  # noqa: E402

# Library folders under src/, longest first so that platform/sdl is found before platform.
LIBRARIES = {
    "src/platform/headless": ("brim_platform_headless", "platform/headless"),
    "src/platform/sdl": ("brim_platform_sdl", "platform/sdl"),
    "src/platform": ("brim_platform", "platform"),
    "src/level_tool": ("brim_level_tool", "level_tool"),
    "src/files": ("brim_files", "files"),
    "src/level": ("brim_level", "level"),
    "src/store": ("brim_store", "store"),
    "src/drawing": ("brim_drawing", "drawing"),
    "src/editor": ("brim_editor", "editor"),
}
MAY_USE = {
    "brim_platform": set(),
    "brim_platform_headless": {"brim_platform"},
    "brim_platform_sdl": {"brim_platform"},
    "brim_files": set(),
    "brim_level": {"brim_files"},
    "brim_store": {"brim_files", "brim_level"},
    "brim_drawing": {"brim_platform", "brim_files", "brim_level"},
    "brim_editor": {"brim_platform", "brim_files", "brim_level", "brim_store", "brim_drawing"},
    "brim_level_tool": {"brim_files", "brim_level", "brim_store", "brim_drawing", "brim_platform"},
}
# The programs link one more: brimstack-editor picks its backend.
PROGRAM_USES = {"src/editor/main.cpp": {"brim_platform_sdl"}}

# The system's own headers for files, processes, signals and the environment. What differs
# between systems lives in the file layer's twins (and the SDL backend's watch for signals), so
# that everything above them is the same code on every system.
SYSTEM_HEADERS = {"unistd.h", "fcntl.h", "dirent.h", "windows.h", "io.h", "shellapi.h",
                  "direct.h", "signal.h", "csignal", "sched.h", "pthread.h", "process.h"}
SYSTEM_FOLDERS = {"src/files", "src/platform/sdl"}


def is_system_header(header):
    return header in SYSTEM_HEADERS or header.startswith("sys/")


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def library_of(path):
    for folder in sorted(LIBRARIES, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def public_headers(root):
    """Include name -> library, from each library's include/ folder."""
    owners = {}
    for folder, (library, prefix) in LIBRARIES.items():
        top = os.path.join(root, folder, "include")
        for base, _, files in os.walk(top):
            for name in files:
                if name.endswith(".h"):
                    relative = os.path.relpath(os.path.join(base, name), top).replace(os.sep, "/")
                    owners[relative] = library
    return owners


# Programs that are SDL programs by their nature and none of the editor's: the benchmark's floor,
# the least an SDL program does to show a window, which the editor's start-up is held to.
SDL_BASELINES = {"bench/sdl_floor.cpp"}


def check(root):
    owners = public_headers(root)
    problems = []
    for path, text in source_tree.sources(root):
        folder = library_of(path)
        for number, line in enumerate(text.split("\n"), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{path}:{number}: #include {kind}{header}"
            if header.startswith("../") or "/../" in header:
                problems.append(f"{where}: climbs out of its folder with ../")
                continue
            if kind == "<":
                if (header.startswith("SDL") and folder != "src/platform/sdl" and
                        path not in SDL_BASELINES):
                    problems.append(f"{where}: only the SDL backend includes SDL")
                elif (is_system_header(header) and folder is not None and
                      folder not in SYSTEM_FOLDERS):
                    problems.append(f"{where}: only the file layer's twins (and the "
                                    "SDL backend's signal watch) include the system")
                continue
            if folder is None:
                continue  # tests, benchmarks, fuzz targets: their targets' links
            library = LIBRARIES[folder][0]
            if header in owners:
                owner = owners[header]
                allowed = MAY_USE[library] | PROGRAM_USES.get(path, set())
                if owner != library and owner not in allowed:
                    problems.append(
                        f"{where}: {library} may not use {owner}'s headers")
            elif "/" in header or not os.path.isfile(
                    os.path.join(root, os.path.dirname(path), header)):
                problems.append(f"{where}: no header of {library} or of what it uses")
    return problems


if __name__ == "__main__":
    sys.exit(source_tree.run(check))
