#!/usr/bin/env python3
"""Checks that the exit-code pages' tables are installation/ExitCodes.h's.

Usage: CheckExitCodePages.py PRINTER PAGE
       CheckExitCodePages.py --deployment PRINTER PAGE

PRINTER is the native norvane-exit-codes, which prints the header's tables
(program, value, name, response, meaning, what a tool should do; one line
per code, tab-separated). Every row of the exit-code page
(docs/exit-codes.md) that names a code constant, "| value | `name` | meaning | what a tool should do |", must be
one of these, in the header's order, and every code must have its row.

With --deployment, PAGE is the administrators' page (docs/deployment.md),
whose rows "| value | `name` | device management's type | response |" must
name the header's codes, each once, in its order: the type Success for 0
alone, Retry or Failed for every other code, and the package manager's
response the header's (success for 0, failure for the others without one).
Exit status 0 when they agree, 1 with the differing rows otherwise.
"""

import re
import subprocess
import sys

ROW = re.compile(r"^\| -?\d+ \| `k(Setup|Uninstall)\w*` \|")
TYPED_ROW = re.compile(
    r"^\| (-?\d+) \| `(k(?:Setup|Uninstall)\w*)` \| (\w+)[^|]* \| `?(\w+)`? \|$")


def PrintedTable(printer):
    """(program, value, name, response, meaning, action) per printed line."""
    printed = subprocess.run([printer], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split("\t")) for line in printed.splitlines()]


def SameRows(found, expected, document, shown):
    """True when found is expected; otherwise False after printing what
    document (its name) lacks, what it has that the header has not, and
    whether only the order differs; shown gives a row's words."""
    if found == expected:
        return True
    for row in expected:
        if row not in found:
            print(f"{document} lacks: {shown(row)}")
    for row in found:
        if row not in expected:
            print(f"{document} has, the header not: {shown(row)}")
    if sorted(found) == sorted(expected):
        print(f"{document} lists the codes in another order than the header")
    return False


def CheckCodePage(table, page):
    expected = [f"| {value} | `{name}` | {meaning} | {action} |"
                for _, value, name, _, meaning, action in table]
    with open(page, encoding="utf-8") as text:
        found = [line.rstrip("\n") for line in text if ROW.match(line)]
    return 0 if SameRows(found, expected, page, lambda row: row) else 1


def CheckDeployment(table, page):
    expected = [(value, name) for _, value, name, _, _, _ in table]
    responses = {(value, name): response or ("success" if value == "0" else "failure")
                 for _, value, name, response, _, _ in table}
    found = []
    status = 0
    with open(page, encoding="utf-8") as text:
        for line in text:
            row = TYPED_ROW.match(line)
            if not row:
                continue
            value, name, kind, response = row.groups()
            found.append((value, name))
            if (value, name) in responses and response != responses[(value, name)]:
                print(f"{page}: code {value} has the response {response}, the header "
                      f"{responses[(value, name)]}")
                status = 1
            wanted = ("Success",) if value == "0" else ("Retry", "Failed")
            if kind not in wanted:
                print(f"{page}: code {value} has the type {kind}, not {' or '.join(wanted)}")
                status = 1
    if not SameRows(found, expected, page, lambda row: f"the code {row[0]} ({row[1]})"):
        status = 1
    return status


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--deployment":
        return CheckDeployment(PrintedTable(arguments[1]), arguments[2])
    if len(arguments) == 2:
        return CheckCodePage(PrintedTable(arguments[0]), arguments[1])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
