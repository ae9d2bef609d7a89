"""What the tests of the tree's source checks share: loading a check from scripts/, writing a
small tree of its own, and holding its report to a table of cases."""
import importlib.util
import os
import sys

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
REPOSITORY = os.path.join(SCRIPTS, "..")


def load(script):
    """The check in scripts/SCRIPT as a module; its name has a dash, so it is loaded by path."""
    sys.path.insert(0, SCRIPTS)  # for the module the checks share
    found = importlib.util.spec_from_file_location(script.replace("-", "_")[:-3],
                                                   os.path.join(SCRIPTS, script))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def assert_cases(test, problems, cases):
    """Each case is (file, its one line, the reason it is refused or None when it passes): a
    refused file has exactly one offence on its first line, giving that reason; a passing one none."""
    for path, line, reason in cases:
        found = [p for p in problems if p.startswith(path + ":1:")]
        if reason is None:
            test.assertEqual(found, [], f"{path}: {line}")
        else:
            test.assertEqual(len(found), 1, f"{path}: {line}: {problems}")
            test.assertIn(reason, found[0])
