#!/usr/bin/env python3
"""The layer check over small trees: a clean tree passes, an include against the order fails at its line, a listed
pair lets that include through, and a listed pair that no include uses fails."""

import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

LAYERS = """# lowest first
layer platform/
layer src/low/
layer src/high/
layer .
"""


def tree(files):
    root = tempfile.mkdtemp()
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return root


def run(root):
    done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return done.returncode, done.stderr


CLEAN = {
    "src/layers.txt": LAYERS,
    "platform/core/Base.h": "#pragma once\n",
    "src/low/Low.h": '#pragma once\n#include "platform/core/Base.h"\n',
    "src/high/High.h": '#pragma once\n#include "low/Low.h"\n#include "High2.h"\n',
    "src/high/High2.h": "#pragma once\n",
    "src/Main.cpp": '#include "high/High.h"\n#include "low/Low.h"\n',
}

failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


code, errors = run(tree(CLEAN))
expect("a clean tree passes", code == 0, errors)

against = dict(CLEAN)
against["src/low/Low.cpp"] = '#include "low/Low.h"\n\n#include "high/High.h"\n'
code, errors = run(tree(against))
expect("an include against the order fails", code == 1, errors)
expect("the fault names the file and line", "src/low/Low.cpp:3: includes src/high/High.h" in errors, errors)

platform = dict(CLEAN)
platform["platform/core/Uses.cpp"] = '#include "low/Low.h"\n'
code, errors = run(tree(platform))
expect("the platform including the game fails", code == 1 and "platform/core/Uses.cpp:1:" in errors, errors)

listed = dict(against)
listed["src/layers.txt"] = LAYERS + "allow src/low/Low.cpp -> src/high/ the low part asks the high one\n"
code, errors = run(tree(listed))
expect("a listed pair lets its include through", code == 0, errors)

stale = dict(CLEAN)
stale["src/layers.txt"] = LAYERS + "allow src/low/ -> src/high/ nothing uses this any more\n"
code, errors = run(tree(stale))
expect("a listed pair that no include uses fails", code == 1 and "layers.txt:6:" in errors, errors)

unreasoned = dict(against)
unreasoned["src/layers.txt"] = LAYERS + "allow src/low/Low.cpp -> src/high/\n"
code, errors = run(tree(unreasoned))
expect("a pair without its reason fails", code == 1 and "layers.txt:6:" in errors, errors)

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
