#!/usr/bin/env python3
"""Checks that a program imports at load time only libraries that Windows
always maps from its own folder.

Usage: CheckLoadTimeImports.py OBJDUMP PROGRAM...

A load-time import is resolved before the program's first instruction, with
the default search order, which starts in the program's own folder. Windows
takes the libraries of its KnownDLLs list (and their dependencies) from the
system folder whatever that folder holds; any other import, comctl32.dll for
one, is looked for beside the program first, where a planted copy would run
inside it. Such libraries are loaded at run time from the system folder
instead (LoadSystemLibrary). Every import and delay-load import table that
OBJDUMP -p lists is read. Exit status 0 when all is well, 1 with one line per
import outside the list otherwise.
"""

import re
import subprocess
import sys

# The KnownDLLs that Windows 7 and Windows 8 to 11 all have.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "imagehlp.dll",
    "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll",
    "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}

DLL_NAME = re.compile(r"^\s*DLL Name:\s*(\S+)\s*$")


def Imports(objdump, program):
    listing = subprocess.run([objdump, "-p", program], check=True, capture_output=True,
                             text=True).stdout
    return [match.group(1) for match in map(DLL_NAME.match, listing.splitlines()) if match]


def main(arguments):
    if len(arguments) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    objdump, programs = arguments[0], arguments[1:]
    faults = []
    for program in programs:
        imports = Imports(objdump, program)
        if not imports:
            faults.append(f"{program}: no import table found")
        for name in imports:
            if name.lower() not in KNOWN_DLLS:
                faults.append(f"{program}: imports {name} at load time, which Windows looks for "
                              "in the program's folder first")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
