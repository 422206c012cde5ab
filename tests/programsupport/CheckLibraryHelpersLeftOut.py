#!/usr/bin/env python3
"""Checks that the programs carry none of the C++ library's exception
machinery and none of its thread library.

Usage: CheckLibraryHelpersLeftOut.py PROGRAM...

programsupport/ defines the library's throwing helpers, the allocation
hooks and the guards of function-local statics, so that the programs need
neither the unwinder's type information nor libwinpthread. Any library
call that still throws or counts references atomically through the thread
library (std::make_shared, say) brings them back by the tens of
kilobytes. Their marks in an image: the type names of the exception
classes (in the __cxxabiv1 and __gnu_cxx namespaces) and the source path
that libwinpthread's assertions carry. Exit status 0 when all is well, 1
with one line per mark found otherwise.
"""

import sys

MARKS = (b"__cxxabiv1", b"__gnu_cxx", b"winpthreads")


def main(programs):
    if not programs:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    faults = 0
    for program in programs:
        with open(program, "rb") as image:
            content = image.read()
        for mark in MARKS:
            if mark in content:
                print(f"{program}: carries {mark.decode()}")
                faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
