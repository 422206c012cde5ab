#!/usr/bin/env python3
"""Checks that every project include of the source tree points down the layers.

Usage: CheckIncludeLayers.py SOURCE_ROOT
       CheckIncludeLayers.py --self-test

Every #include "folder/..." of a C, C++, assembly or resource source is
looked at. A file may include its own top folder and the folders its folder
stands on (ALLOWED below); anything else points up or sideways and fails,
as does an include that names no file of the tree. A public header of
runtime/ must not include runtime/internal/. No units may include each other
in a loop, where a unit is a header and its source (the same path without
the extension): one line names the units of each loop. Exit status 0 when all
is well, 1 with one line per fault otherwise.
"""

import os
import re
import sys
import tempfile

# The layers from the bottom: what each top folder may include besides itself.
BOTTOM = {"text", "win"}
ALLOWED = {
    # The C++ runtime's parts that both programs replace: nothing of the
    # project.
    "programsupport": set(),
    "text": set(),
    "win": set(),
    "protocol": set(),
    # Reads ZIP archives and writes nothing.
    "archive": BOTTOM,
    "shell": BOTTOM,
    # The extraction walk and everything that writes, over the reader.
    "extraction": BOTTOM | {"archive", "installation"},
    "zipcomponent": BOTTOM | {"protocol", "archive", "extraction"},
    # The form runtime knows nothing of the ZIP component, of archives or of
    # the shell: only the protocol's host side.
    "runtime": BOTTOM | {"protocol"},
    # What an installation leaves behind (record, Apps entry), for the
    # installer and the uninstaller alike.
    "installation": BOTTOM,
    # The installer writes the payload's blocks out itself.
    "app": BOTTOM | {"protocol", "archive", "extraction", "shell", "zipcomponent", "runtime",
                     "payload", "installation"},
    # The uninstaller, a program beside the installer: no form runtime, no
    # archive.
    "uninstaller": BOTTOM | {"shell", "installation"},
    "payload": BOTTOM,
}
ALLOWED["tools"] = set(ALLOWED) | {"tools"}
ALLOWED["tests"] = set(ALLOWED) | {"tests"}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".S", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def SourceFiles(root):
    for folder in sorted(ALLOWED):
        top = os.path.join(root, folder)
        for directory, subdirectories, names in os.walk(top):
            subdirectories.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def Unit(path):
    """A header and its source are one unit: the path without its extension."""
    return os.path.splitext(path)[0]


def UnitLoops(edges):
    """The sets of two or more units that reach each other through includes
    (the strongly connected components of the unit graph), each sorted."""
    index = {}
    lowest = {}
    stack = []
    onStack = set()
    loops = []

    def Visit(unit):
        index[unit] = lowest[unit] = len(index)
        stack.append(unit)
        onStack.add(unit)
        for included in sorted(edges.get(unit, ())):
            if included not in index:
                Visit(included)
                lowest[unit] = min(lowest[unit], lowest[included])
            elif included in onStack:
                lowest[unit] = min(lowest[unit], index[included])
        if lowest[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                onStack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                loops.append(sorted(component))

    for unit in sorted(edges):
        if unit not in index:
            Visit(unit)
    return sorted(loops)


def Faults(root):
    faults = []
    edges = {}
    for source in SourceFiles(root):
        source = source.replace(os.sep, "/")
        own = source.split("/")[0]
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if match is None:
                    continue
                included = match.group(1)
                where = f"{source}:{number}: \"{included}\""
                target = included.split("/")[0]
                if "/" not in included or target not in ALLOWED:
                    faults.append(f"{where} names no folder of the tree")
                elif not os.path.isfile(os.path.join(root, included)):
                    faults.append(f"{where} names no file")
                elif target != own and target not in ALLOWED[own]:
                    faults.append(f"{where}: {own}/ must not include {target}/")
                elif (source.startswith("runtime/") and source.count("/") == 1 and
                      source.endswith(".h") and included.startswith("runtime/internal/")):
                    faults.append(f"{where}: a public runtime header includes an internal one")
                if os.path.isfile(os.path.join(root, included)) and Unit(included) != Unit(source):
                    edges.setdefault(Unit(source), set()).add(Unit(included))
    for loop in UnitLoops(edges):
        faults.append("include loop between the units " + ", ".join(loop))
    return faults


def SelfTest():
    """The checker passes a tree that points down and fails each kind of fault."""
    cases = [
        ({"runtime/A.h": '#include "text/B.h"\n', "text/B.h": ""}, 0),
        ({"text/A.h": '#include "runtime/B.h"\n', "runtime/B.h": ""}, 1),
        ({"runtime/A.cpp": '#include "zipcomponent/B.h"\n', "zipcomponent/B.h": ""}, 1),
        ({"archive/A.cpp": '#include "shell/B.h"\n', "shell/B.h": ""}, 1),
        ({"archive/A.cpp": '#include "archive/Missing.h"\n'}, 1),
        # The reader writes nothing: the extraction stands on it, not under it.
        ({"archive/A.cpp": '#include "extraction/B.h"\n', "extraction/B.h": ""}, 1),
        ({"extraction/A.cpp": '#include "archive/B.h"\n#include "installation/C.h"\n',
          "archive/B.h": "", "installation/C.h": ""}, 0),
        ({"extraction/A.cpp": '#include "zipcomponent/B.h"\n', "zipcomponent/B.h": ""}, 1),
        ({"zipcomponent/A.cpp": '#include "extraction/B.h"\n', "extraction/B.h": ""}, 0),
        ({"uninstaller/A.cpp": '#include "extraction/B.h"\n', "extraction/B.h": ""}, 1),
        ({"runtime/A.h": '#include "runtime/internal/B.h"\n', "runtime/internal/B.h": ""}, 1),
        ({"runtime/A.cpp": '#include "runtime/internal/B.h"\n', "runtime/internal/B.h": ""}, 0),
        ({"tests/x/A.cpp": '#include "tools/B.h"\n', "tools/B.h": ""}, 0),
        ({"uninstaller/A.cpp": '#include "runtime/B.h"\n', "runtime/B.h": ""}, 1),
        ({"uninstaller/A.cpp": '#include "app/B.h"\n', "app/B.h": ""}, 1),
        ({"app/A.cpp": '#include "uninstaller/B.h"\n', "uninstaller/B.h": ""}, 1),
        # Units: a source may include its own header and others' without a
        # loop; a loop is one fault however many files make it.
        ({"text/A.h": "", "text/A.cpp": '#include "text/A.h"\n#include "text/B.h"\n',
          "text/B.h": "", "text/B.cpp": '#include "text/B.h"\n'}, 0),
        ({"text/A.h": '#include "text/B.h"\n', "text/B.h": '#include "text/A.h"\n'}, 1),
        # The planted loop: a runtime source includes an internal header whose
        # source includes the first source's header.
        ({"runtime/A.h": "", "runtime/A.cpp": '#include "runtime/internal/B.h"\n',
          "runtime/internal/B.h": "",
          "runtime/internal/B.cpp": '#include "runtime/A.h"\n'}, 1),
        ({"archive/A.h": "", "archive/A.cpp": '#include "archive/B.h"\n',
          "archive/B.h": "", "archive/B.cpp": '#include "archive/C.h"\n',
          "archive/C.h": "", "archive/C.cpp": '#include "archive/A.h"\n'}, 1),
    ]
    failed = 0
    for files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for name, content in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w") as out:
                    out.write(content)
            found = len(Faults(root))
        if found != expected:
            print(f"self-test: {sorted(files)} gave {found} faults, expected {expected}")
            failed += 1
    return 1 if failed else 0


def main(arguments):
    if arguments == ["--self-test"]:
        return SelfTest()
    if len(arguments) != 1:
        print(__doc__)
        return 2
    faults = Faults(arguments[0])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
