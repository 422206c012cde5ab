#!/usr/bin/env python3
"""Checks that the README's exit-code tables are installation/ExitCodes.h's.

Usage: CheckReadmeExitCodes.py PRINTER README

PRINTER is the native norvane-exit-codes, which prints the header's tables
(program, value, name, response, meaning, what a tool should do; one line
per code, tab-separated). Every row of the README that names a code
constant, "| value | `name` | meaning | what a tool should do |", must be
one of these, in the header's order, and every code must have its row.
Exit status 0 when they agree, 1 with the differing rows otherwise.
"""

import re
import subprocess
import sys

ROW = re.compile(r"^\| -?\d+ \| `k(Setup|Uninstall)\w*` \|")


def main(printer, readme):
    printed = subprocess.run([printer], capture_output=True, text=True, check=True).stdout
    expected = []
    for line in printed.splitlines():
        _, value, name, _, meaning, action = line.split("\t")
        expected.append(f"| {value} | `{name}` | {meaning} | {action} |")
    with open(readme, encoding="utf-8") as text:
        found = [line.rstrip("\n") for line in text if ROW.match(line)]
    if found == expected:
        return 0
    for row in expected:
        if row not in found:
            print(f"README lacks: {row}")
    for row in found:
        if row not in expected:
            print(f"README has, the header not: {row}")
    if sorted(found) == sorted(expected):
        print("README lists the codes in another order than the header")
    return 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
