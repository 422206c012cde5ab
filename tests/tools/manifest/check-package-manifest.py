#!/usr/bin/env python3
"""Reads the build's package manifest back and checks it against what it
describes.

Usage: check-package-manifest.py DEPLOY_DIR INSTALLER EXIT_CODE_PRINTER APPS_ENTRY_HEADER SOURCE_DIR

DEPLOY_DIR holds the three files the build wrote; INSTALLER is the file that
ships (the signed copy when the build signs). Checked: each file parses as
YAML and is of schema 1.10.0 with its type and the fields that schema
requires; the installer file's fixed fields (type exe, locale zh-CN, the
switches, upgrade by installing); its two installer entries, user and
machine, each with its scope switch, elevation, ProductCode and default
location; InstallerSha256 against INSTALLER's bytes; the package version
against INSTALLER's version resource, found here by its signature rather
than through the resource directory the generator walks, and no
DisplayVersion repeating it; ReleaseDate against the source's date
(SOURCE_DATE_EPOCH, or SOURCE_DIR's last commit); ExpectedReturnCodes
against the installer's table that EXIT_CODE_PRINTER prints (every code with
a response, once, nothing else, with a value of the schema's list); the
Apps entry's names against APPS_ENTRY_HEADER. Prints one line per fault and
exits 1 when there is any.
"""

import hashlib
import os
import re
import struct
import subprocess
import sys
import time

import yaml

RESPONSES = {
    "packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse",
    "missingDependency", "diskFull", "insufficientMemory", "invalidParameter", "noNetwork",
    "contactSupport", "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated",
    "cancelledByUser", "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported",
    "custom",
}

faults = []


def Expect(condition, message):
    if not condition:
        faults.append(message)


def ScannedProductVersion(image):
    """The product version of the one VS_VERSION_INFO in the image: its key
    in UTF-16, the padding to 32 bits, then the fixed part's signature."""
    key = "VS_VERSION_INFO\0".encode("utf-16-le")
    found = [m.start() for m in re.finditer(re.escape(key), image)]
    versions = set()
    for start in found:
        fixed = start + len(key)
        fixed += (-(fixed - (start - 6))) % 4
        signature, _, _, _, ms, ls = struct.unpack_from("<6I", image, fixed)
        if signature == 0xFEEF04BD:
            versions.add("%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
    Expect(len(versions) == 1, "the installer holds %d version resources, not 1" % len(versions))
    return versions.pop() if versions else None


def Load(directory, name, kind):
    path = os.path.join(directory, name)
    with open(path, encoding="utf-8") as file:
        text = file.read()
    Expect(text.startswith("# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.1.10.0"
                           ".schema.json\n" % kind), "%s: no schema line of 1.10.0 %s" % (name, kind))
    document = yaml.safe_load(text)
    Expect(document.get("ManifestType") == kind, "%s: ManifestType is not %s" % (name, kind))
    Expect(document.get("ManifestVersion") == "1.10.0", "%s: ManifestVersion is not 1.10.0" % name)
    return document


def main():
    deploy, installerPath, printer, header, source = sys.argv[1:6]
    with open(installerPath, "rb") as file:
        image = file.read()
    with open(header, encoding="utf-8") as file:
        headerText = file.read()
    version = ScannedProductVersion(image)
    table = subprocess.run([printer], stdout=subprocess.PIPE, check=True).stdout.decode()
    wanted = [(int(f[1]), f[3]) for f in (line.split("\t") for line in table.splitlines())
              if f[0] == "setup" and f[3]]

    identity = ("Norvane.Norvane", version)
    versionFile = Load(deploy, "Norvane.Norvane.yaml", "version")
    installer = Load(deploy, "Norvane.Norvane.installer.yaml", "installer")
    locale = Load(deploy, "Norvane.Norvane.locale.zh-CN.yaml", "defaultLocale")
    for name, document in (("version", versionFile), ("installer", installer),
                           ("defaultLocale", locale)):
        Expect((document.get("PackageIdentifier"), document.get("PackageVersion")) == identity,
               "%s: identifier and version %r, not %r" % (
                   name, (document.get("PackageIdentifier"), document.get("PackageVersion")),
                   identity))
    Expect(versionFile.get("DefaultLocale") == "zh-CN", "version: DefaultLocale is not zh-CN")
    Expect(locale.get("PackageLocale") == "zh-CN", "defaultLocale: PackageLocale is not zh-CN")
    for field in ("Publisher", "PackageName", "License", "ShortDescription"):
        Expect(isinstance(locale.get(field), str) and locale[field],
               "defaultLocale: no %s, which the schema requires" % field)

    fixed = {
        "InstallerType": "exe",
        "InstallerLocale": "zh-CN",
        "UpgradeBehavior": "install",
        "RepairBehavior": "installer",
        "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S",
                              "InstallLocation": "/D=<INSTALLPATH>", "Log": '/LOG="<LOGPATH>"',
                              "Repair": "/REPAIR"},
    }
    for field, value in fixed.items():
        Expect(installer.get(field) == value,
               "installer: %s is %r, not %r" % (field, installer.get(field), value))

    def Literal(name, wide=""):
        found = re.search(r'\b%s\[\]\s*=\s*%s"([^"]*)"' % (name, wide), headerText)
        return found.group(1) if found else None
    keyName = (Literal("kAppsEntryKey", "L") or "").rsplit("\\\\", 1)[-1]

    # Each scope's switch, elevation and default location (the folders of
    # app/unattended/DefaultInstallationDirectory.h: %LOCALAPPDATA%\Programs and the
    # 32-bit Program Files folder, the product folder Norvane below).
    scopes = {
        "user": ("/CURRENTUSER", "elevationProhibited", "%LOCALAPPDATA%\\Programs\\Norvane"),
        "machine": ("/ALLUSERS", "elevationRequired", "%ProgramFiles(x86)%\\Norvane"),
    }
    installers = installer.get("Installers") or []
    Expect([entry.get("Scope") for entry in installers] == ["user", "machine"],
           "installer: the entries' scopes are %r, not user and machine" % (
               [entry.get("Scope") for entry in installers]))
    for entry in installers:
        scope = entry.get("Scope")
        switch, elevation, location = scopes.get(scope, (None, None, None))
        Expect(entry.get("InstallerSwitches") == {"Custom": switch},
               "installer %s: InstallerSwitches %r" % (scope, entry.get("InstallerSwitches")))
        Expect(entry.get("ElevationRequirement") == elevation,
               "installer %s: ElevationRequirement %r" % (scope, entry.get("ElevationRequirement")))
        Expect(entry.get("ProductCode") == keyName,
               "installer %s: ProductCode %r, not the key %r" % (scope, entry.get("ProductCode"),
                                                                 keyName))
        Expect(entry.get("InstallationMetadata") == {"DefaultInstallLocation": location},
               "installer %s: InstallationMetadata %r" % (scope, entry.get("InstallationMetadata")))

        Expect(entry.get("Architecture") == "x86", "installer: Architecture is not x86")
        Expect(re.match(r"^[Hh][Tt][Tt][Pp][Ss]?://.+$", str(entry.get("InstallerUrl"))),
               "installer: InstallerUrl is no http(s) URL")
        Expect(entry.get("InstallerSha256") == hashlib.sha256(image).hexdigest().upper(),
               "installer: InstallerSha256 %s is not the SHA-256 of %s" % (
                   entry.get("InstallerSha256"), installerPath))

    codes = [(entry.get("InstallerReturnCode"), entry.get("ReturnResponse"))
             for entry in installer.get("ExpectedReturnCodes") or []]
    Expect(codes == wanted, "installer: ExpectedReturnCodes %r, not the table's %r" % (codes, wanted))
    for code, response in codes:
        Expect(response in RESPONSES, "installer: code %s: %r is no return response" % (
            code, response))
    Expect(len(wanted) == len({code for code, _ in wanted}) and 0 not in dict(wanted),
           "the table maps a code twice, or maps success")
    Expect(len(wanted) >= 5, "the table's installer codes with a response: %d" % len(wanted))

    apps = {"DisplayName": Literal("kAppsEntryDisplayName"),
            "Publisher": Literal("kAppsEntryPublisher"), "ProductCode": keyName}
    Expect(installer.get("AppsAndFeaturesEntries") == [apps],
           "installer: AppsAndFeaturesEntries %r, not %r" % (
               installer.get("AppsAndFeaturesEntries"), [apps]))
    Expect(apps["ProductCode"] == "Norvane" and apps["DisplayName"] == "Norvane",
           "the Apps entry's key or name moved: %r" % apps)

    epoch = os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "-C", source, "log", "-1", "--format=%ct", "HEAD"], stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL, check=False).stdout.decode().strip()
    released = time.strftime("%Y-%m-%d", time.gmtime(int(epoch))) if epoch else None
    # YAML reads an unquoted date as a date.
    Expect(str(installer.get("ReleaseDate")) == str(released),
           "installer: ReleaseDate %r, not the source's date %r" % (
               installer.get("ReleaseDate"), released))

    for fault in faults:
        print("check-package-manifest: " + fault)
    if not faults:
        print("check-package-manifest: %s, version %s, %d return codes: as built" % (
            installerPath, version, len(codes)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
