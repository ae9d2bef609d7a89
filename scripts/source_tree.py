"""What the tree's source checks share: the C++ files they read and how they report.
Each check is a function from the repository's folder to its list of offences, one line each."""
import os
import sys

# Where the tree's C++ lives; every check reads all of it.
AREAS = ("src", "tests", "bench", "fuzz")
SOURCES = (".cpp", ".h")


def sources(root):
    """Each C++ file under the areas as (path from root with "/", text), folders in walk order and
    files by name, so a check's report comes out in the same order on every system."""
    for area in AREAS:
        for base, _, files in os.walk(os.path.join(root, area)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    yield path, text.read()


def run(check):
    """The command line of a check: [ROOT] (default: the repository holding this script); prints
    one line per offence and gives the exit status, 1 if there is any."""
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0
