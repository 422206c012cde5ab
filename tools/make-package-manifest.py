#!/usr/bin/env python3
"""Writes the Windows Package Manager manifest of the built installer.

Usage: make-package-manifest.py --installer EXE --exit-codes PRINTER
                                --apps-entry HEADER --url URL --source-dir SOURCE
                                --out DIRECTORY

Three YAML files of manifest schema 1.10.0 go into DIRECTORY:
  Norvane.Norvane.yaml                the version file
  Norvane.Norvane.installer.yaml      the installer file
  Norvane.Norvane.locale.zh-CN.yaml   the default-locale file

Nothing in them is written here by hand that the build knows elsewhere:
  - the package version is the product version of EXE's version resource
    (the value the installer writes into its Apps entry as DisplayVersion,
    which the manifest therefore does not repeat);
  - InstallerSha256 is the SHA-256 of EXE, the file that ships (the signed
    copy when the build signs);
  - ExpectedReturnCodes are the installer's rows of the table that PRINTER,
    the native norvane-exit-codes, prints from installation/ExitCodes.h:
    every code with a return response, in the table's order;
  - DisplayName, Publisher and the key name (ProductCode, on each installer
    entry and in AppsAndFeaturesEntries) come from HEADER,
    installation/AppsEntry.h;
  - ReleaseDate is the source's date (ReleaseDate below): the same for
    every build of one commit.
Two installer entries, one per scope: user (the default, /CURRENTUSER) and
machine (/ALLUSERS, elevation required), each with its default location.
The installer's only success code is 0 (an installation kept without its
desktop shortcut ends with 0 too), so no InstallerSuccessCodes are listed.
InstallLocation's <INSTALLPATH> may name the directory above the product
folder or the product folder itself: a /D= ending in "Norvane" (any case)
is taken as the product folder, so the Apps entry's InstallLocation passed
back installs into the same place.
Exit status 0 when the three files are written, 1 with a message otherwise.
"""

import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys
import time

PACKAGE_IDENTIFIER = "Norvane.Norvane"
MANIFEST_VERSION = "1.10.0"
DEFAULT_LOCALE = "zh-CN"
SCHEMA = "https://aka.ms/winget-manifest.{kind}.1.10.0.schema.json"

# Where each scope installs without /D= (app/unattended/DefaultInstallationDirectory.h),
# in the package manager's environment-variable form.
DEFAULT_LOCATIONS = {
    "user": r"%LOCALAPPDATA%\Programs\Norvane",
    "machine": r"%ProgramFiles(x86)%\Norvane",
}

# The schema's ReturnResponse values (ExpectedReturnCodes); a table row
# naming another stops the build.
RETURN_RESPONSES = {
    "packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse",
    "missingDependency", "diskFull", "insufficientMemory", "invalidParameter", "noNetwork",
    "contactSupport", "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated",
    "cancelledByUser", "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported",
    "custom",
}

VERSION_FILE = PACKAGE_IDENTIFIER + ".yaml"
INSTALLER_FILE = PACKAGE_IDENTIFIER + ".installer.yaml"
LOCALE_FILE = PACKAGE_IDENTIFIER + ".locale." + DEFAULT_LOCALE + ".yaml"
FILE_NAMES = (VERSION_FILE, INSTALLER_FILE, LOCALE_FILE)

RT_VERSION = 16
VS_VERSION_INFO = 1
FIXED_SIGNATURE = 0xFEEF04BD


class ManifestError(Exception):
    pass


def ProductVersion(image):
    """The product version "a.b.c.d" of a PE image's version resource, found
    through the resource directory: type RT_VERSION, name 1, the first
    language."""
    try:
        peOffset = struct.unpack_from("<I", image, 0x3C)[0]
        if image[peOffset:peOffset + 4] != b"PE\0\0":
            raise ManifestError("not a PE image")
        sectionCount, optionalSize = struct.unpack_from("<H12xH", image, peOffset + 6)
        optional = peOffset + 24
        magic = struct.unpack_from("<H", image, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        resourceRva, resourceSize = struct.unpack_from("<II", image, directories + 2 * 8)
        if resourceRva == 0 or resourceSize == 0:
            raise ManifestError("no resources")
        sections = []
        for index in range(sectionCount):
            header = optional + optionalSize + 40 * index
            virtualSize, virtualAddress, rawSize, rawOffset = struct.unpack_from(
                "<IIII", image, header + 8)
            sections.append((virtualAddress, max(virtualSize, rawSize), rawOffset))

        def FileOffset(rva):
            for address, size, raw in sections:
                if address <= rva < address + size:
                    return raw + rva - address
            raise ManifestError("resource address 0x%x outside every section" % rva)

        base = FileOffset(resourceRva)

        def Child(directory, wanted):
            """The entry's offset word below the directory at `directory`:
            the one with id `wanted`, or the first one for None."""
            named, numbered = struct.unpack_from("<HH", image, base + directory + 12)
            for index in range(named + numbered):
                name, offset = struct.unpack_from("<II", image, base + directory + 16 + 8 * index)
                if wanted is None or (not name & 0x80000000 and name == wanted):
                    return offset
            raise ManifestError("no version resource")

        types = Child(0, RT_VERSION)
        names = Child(types & 0x7FFFFFFF, VS_VERSION_INFO)
        language = Child(names & 0x7FFFFFFF, None)
        if language & 0x80000000:
            raise ManifestError("damaged resource directory")
        dataRva, dataSize = struct.unpack_from("<II", image, base + language)
        data = image[FileOffset(dataRva):FileOffset(dataRva) + dataSize]
        # VS_VERSIONINFO: length, value length, type, L"VS_VERSION_INFO\0",
        # padding to 32 bits, then the VS_FIXEDFILEINFO.
        key = "VS_VERSION_INFO\0".encode("utf-16-le")
        if data[6:6 + len(key)] != key:
            raise ManifestError("the version resource has another key")
        fixed = (6 + len(key) + 3) & ~3
        signature, _, _, _, productMs, productLs = struct.unpack_from("<6I", data, fixed)
        if signature != FIXED_SIGNATURE:
            raise ManifestError("the version resource has no fixed part")
    except struct.error:
        raise ManifestError("cut short")
    return "%d.%d.%d.%d" % (productMs >> 16, productMs & 0xFFFF, productLs >> 16,
                            productLs & 0xFFFF)


def SetupReturnCodes(table):
    """(code, response) for the installer's rows of norvane-exit-codes'
    output that carry a response."""
    codes = []
    for number, line in enumerate(table.splitlines(), 1):
        fields = line.split("\t")
        if len(fields) != 6:
            raise ManifestError("exit-code table line %d: %d fields, not 6" % (number, len(fields)))
        program, value, _, response = fields[:4]
        if program != "setup" or not response:
            continue
        if response not in RETURN_RESPONSES:
            raise ManifestError("exit-code table line %d: %r is no return response of the schema"
                                % (number, response))
        if int(value) == 0 or int(value) in [code for code, _ in codes]:
            raise ManifestError("exit-code table line %d: code %s listed twice or success"
                                % (number, value))
        codes.append((int(value), response))
    if not codes:
        raise ManifestError("the exit-code table has no installer code with a response")
    return codes


def AppsEntryNames(header):
    """DisplayName, Publisher and key name from installation/AppsEntry.h."""
    def Literal(name, wide=""):
        found = re.search(r'\b%s\[\]\s*=\s*%s"([^"]*)"' % (name, wide), header)
        if not found:
            raise ManifestError("installation/AppsEntry.h: no literal %s" % name)
        return found.group(1)
    key = Literal("kAppsEntryKey", "L").split("\\\\")[-1]
    return Literal("kAppsEntryDisplayName"), Literal("kAppsEntryPublisher"), key


def ReleaseDate(sourceDir):
    """The source's date, YYYY-MM-DD in UTC: SOURCE_DATE_EPOCH when the
    environment sets it (the reproducible-builds convention), otherwise the
    commit date of the source folder's HEAD; None without either."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch:
        committed = subprocess.run(["git", "-C", sourceDir, "log", "-1", "--format=%ct", "HEAD"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        epoch = committed.stdout.decode().strip() if committed.returncode == 0 else ""
    if not epoch:
        return None
    if not epoch.isdigit():
        raise ManifestError("SOURCE_DATE_EPOCH %r is no number of seconds" % epoch)
    return time.strftime("%Y-%m-%d", time.gmtime(int(epoch)))


def Quoted(text):
    """A YAML single-quoted scalar."""
    return "'" + text.replace("'", "''") + "'"


def Document(kind, lines):
    return "\n".join(["# yaml-language-server: $schema=" + SCHEMA.format(kind=kind)] + lines +
                     ["ManifestType: " + kind, "ManifestVersion: " + MANIFEST_VERSION, ""])


def Manifests(version, sha256, codes, names, url, releaseDate):
    displayName, publisher, keyName = names
    head = ["PackageIdentifier: " + PACKAGE_IDENTIFIER, "PackageVersion: " + Quoted(version)]
    versionFile = Document("version", head + ["DefaultLocale: " + DEFAULT_LOCALE])
    installer = head + [
        "InstallerLocale: " + DEFAULT_LOCALE,
        "InstallerType: exe",
        "InstallModes:",
        "  - interactive",
        "  - silent",
        "  - silentWithProgress",
        "InstallerSwitches:",
        "  Silent: /S",
        "  SilentWithProgress: /S",
        "  InstallLocation: /D=<INSTALLPATH>",
        # The package manager puts the path in as it is: quoted, a log under a
        # user folder with a space (C:\Users\Ann Lee\...) stays one word.
        "  Log: " + Quoted('/LOG="<LOGPATH>"'),
        # A repair is the installer run again with /REPAIR: every file
        # compared by its content, what differs rewritten.
        "  Repair: /REPAIR",
        "UpgradeBehavior: install",
        "RepairBehavior: installer",
        "ExpectedReturnCodes:",
    ]
    for code, response in codes:
        installer += ["  - InstallerReturnCode: %d" % code, "    ReturnResponse: " + response]
    installer += [
        "AppsAndFeaturesEntries:",
        "  - DisplayName: " + Quoted(displayName),
        "    Publisher: " + Quoted(publisher),
        "    ProductCode: " + Quoted(keyName),
    ]
    if releaseDate:
        installer += ["ReleaseDate: " + releaseDate]
    installer += ["Installers:"]
    # Per user the installer must not be elevated (an elevated run would
    # install for the administrator); per machine it must be.
    for scope, switch, elevation in (("user", "/CURRENTUSER", "elevationProhibited"),
                                     ("machine", "/ALLUSERS", "elevationRequired")):
        installer += [
            "  - Architecture: x86",
            "    Scope: " + scope,
            "    InstallerUrl: " + Quoted(url),
            "    InstallerSha256: " + sha256.upper(),
            "    InstallerSwitches:",
            "      Custom: " + switch,
            "    ElevationRequirement: " + elevation,
            "    ProductCode: " + Quoted(keyName),
            "    InstallationMetadata:",
            "      DefaultInstallLocation: " + Quoted(DEFAULT_LOCATIONS[scope]),
        ]
    locale = head + [
        "PackageLocale: " + DEFAULT_LOCALE,
        "Publisher: " + Quoted(publisher),
        "PackageName: " + Quoted(displayName),
        "License: Proprietary",
        "ShortDescription: " + Quoted(displayName),
    ]
    return {
        VERSION_FILE: versionFile,
        INSTALLER_FILE: Document("installer", installer),
        LOCALE_FILE: Document("defaultLocale", locale),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--exit-codes", required=True)
    parser.add_argument("--apps-entry", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    try:
        # A build stopped here leaves no manifest of an earlier installer.
        for name in FILE_NAMES:
            if os.path.exists(os.path.join(arguments.out, name)):
                os.remove(os.path.join(arguments.out, name))
        with open(arguments.installer, "rb") as file:
            image = file.read()
        printed = subprocess.run([arguments.exit_codes], stdout=subprocess.PIPE, check=False)
        if printed.returncode != 0:
            raise ManifestError("%s ended with %d" % (arguments.exit_codes, printed.returncode))
        table = printed.stdout.decode("utf-8")
        with open(arguments.apps_entry, encoding="utf-8") as file:
            header = file.read()
        if not re.match(r"^[Hh][Tt][Tt][Pp][Ss]?://.+$", arguments.url):
            raise ManifestError("the installer URL %r is no http(s) URL" % arguments.url)
        try:
            version = ProductVersion(image)
        except ManifestError as error:
            raise ManifestError("%s: version resource: %s" % (arguments.installer, error))
        files = Manifests(version, hashlib.sha256(image).hexdigest(), SetupReturnCodes(table),
                          AppsEntryNames(header), arguments.url, ReleaseDate(arguments.source_dir))
        os.makedirs(arguments.out, exist_ok=True)
        for name, text in files.items():
            with open(os.path.join(arguments.out, name), "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    except (OSError, ManifestError) as error:
        print("make-package-manifest: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
