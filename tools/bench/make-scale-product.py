#!/usr/bin/env python3
"""Makes a product for the scale benchmark: the tree on disk (the reference
both installers must reproduce, and what the NSIS peer packs) and its ZIP
archive for NORVANE_PRODUCT_ARCHIVE.

usage: make-scale-product.py files|large|default MAIN_PROGRAM_OR_ARCHIVE OUTDIR [UPGRADE_OUTDIR]

  files    20,000 small product-like files (text, settings, tables, binary
           data) in 200 folders, deflated, plus Norvane/Norvane.exe
  large    1 GiB of incompressible data in 4 files, stored, plus
           Norvane/Norvane.exe
  default  the tree of an existing product archive (its names are GBK)

For files and large the second argument is the built Norvane.exe; for
default it is the product archive, which is used as it is. OUTDIR receives
tree/Norvane/... and, for files and large, product.zip. The entries are laid
out as in the default product: MS-DOS attributes (0x10 for directories, 0x20
for files, so the installer creates every file read-only and clears it),
directories before their contents, one fixed MS-DOS time. The same bytes on
every run, so that an unchanged archive does not rebuild its installer. The
files of the tree carry their entries' times as their last-write times (for
the default product the NTFS time of the entry where it has one), so that a
peer that packs the tree installs the same times as the archive's.

With UPGRADE_OUTDIR (files and default), version B of the same product goes
there too, as tree/ and product.zip: the same entries in the same order, of
which every tenth file (the 10th, 20th, ... in archive order, so never the
main program) changed, alternately in content at the same size (some bytes
in its middle altered) and in size (a piece of its own bytes appended), each
with a time one day later than its time in A. The same seed every run.
"""

import datetime
import os
import random
import shutil
import sys
import time
import zipfile

FIXED_TIME = (2024, 5, 1, 12, 0, 0)
CHUNK = 1 << 20
# Version B: every CHANGE_EVERY-th file changed, each one day later.
CHANGE_EVERY = 10
LATER = datetime.timedelta(days=1)
FILETIME_DAY = 864000000000
FILETIME_UNIX_EPOCH = 116444736000000000

WORDS = (
    "the of and to in is for that with on as be by this are or it from at an can your "
    "when which each file folder window setting option value project report data record "
    "user system program module service plugin codec audio video stream filter channel "
    "sample frame buffer format export import template default custom theme skin button "
    "label menu toolbar dialog message error warning status progress update version"
).split()


def text_content(rng, size):
    words = []
    length = 0
    while length < size:
        word = rng.choice(WORDS)
        words.append(word)
        length += len(word) + 1
    return (" ".join(words)[:size]).encode("ascii")


def settings_content(rng, size):
    lines = []
    length = 0
    while length < size:
        line = "%s_%s=%d" % (rng.choice(WORDS), rng.choice(WORDS), rng.randrange(100000))
        if rng.randrange(8) == 0:
            line = "[%s]" % rng.choice(WORDS)
        lines.append(line)
        length += len(line) + 2
    return ("\r\n".join(lines)[:size]).encode("ascii")


def table_content(rng, size):
    rows = ["id,count,value,ratio"]
    length = len(rows[0])
    while length < size:
        row = "%d,%d,%d,%.3f" % (len(rows), rng.randrange(1000), rng.randrange(1 << 20), rng.random())
        rows.append(row)
        length += len(row) + 2
    return ("\r\n".join(rows)[:size]).encode("ascii")


def binary_content(rng, size):
    # Code-like bytes: a few opcodes and small operands, half compressible.
    pattern = bytes(rng.choice((0x55, 0x8B, 0xEC, 0x83, 0xC4, 0x50, 0xE8, 0xC3, 0x00, 0xFF))
                    for _ in range(64))
    noise = rng.randbytes(size)
    return bytes(pattern[i % 64] if i % 3 else noise[i] for i in range(size))


KINDS = (("txt", text_content), ("ini", settings_content), ("csv", table_content),
         ("dat", binary_content))


def directory_info(name):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.create_system = 0
    info.external_attr = 0x10
    info.compress_type = zipfile.ZIP_STORED
    return info


def file_info(name, compress_type, date_time=FIXED_TIME):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = 0
    info.external_attr = 0x20
    info.compress_type = compress_type
    return info


def local_seconds(date_time):
    """An MS-DOS date and time (local time) as a Unix time."""
    return time.mktime(tuple(date_time) + (0, 0, -1))


def set_time(path, seconds=None, nanoseconds=None):
    if nanoseconds is None:
        nanoseconds = int(seconds) * 1000000000
    os.utime(path, ns=(nanoseconds, nanoseconds))


def later(date_time):
    return (datetime.datetime(*date_time) + LATER).timetuple()[:6]


class Changes:
    """Which files version B changes, and how: every CHANGE_EVERY-th file in
    archive order, alternately in content at the same size and in size."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.files = 0
        self.changed = 0

    def next(self, content):
        """The content of the next file in B, or None when it is unchanged."""
        self.files += 1
        if self.files % CHANGE_EVERY:
            return None
        self.changed += 1
        data = bytearray(content)
        if self.changed % 2:
            # Some bytes in the middle, each one surely different.
            count = min(len(data), 64)
            start = (len(data) - count) // 2
            for i in range(start, start + count):
                data[i] ^= 1 + self.rng.randrange(255)
            if not data:
                data = bytearray(b"\n")
        else:
            extra = 1 + self.rng.randrange(512)
            data += (bytes(data) * (extra // max(len(data), 1) + 1))[:extra] or b"\n" * extra
        return bytes(data)


class Product:
    """Writes each entry to the tree and into the archive, in archive order;
    with an upgrade directory, version B's as well (Changes above)."""

    def __init__(self, outdir, upgrade=None, seed=0):
        self.tree = os.path.join(outdir, "tree")
        self.archive_path = os.path.join(outdir, "product.zip")
        self.partial = self.archive_path + ".partial"
        shutil.rmtree(self.tree, ignore_errors=True)
        os.makedirs(outdir, exist_ok=True)
        self.archive = zipfile.ZipFile(self.partial, "w", allowZip64=False)
        self.upgrade = Product(upgrade) if upgrade else None
        self.changes = Changes(seed)

    def directory(self, name):
        os.makedirs(os.path.join(self.tree, name), exist_ok=True)
        self.archive.writestr(directory_info(name + "/"), b"")
        if self.upgrade:
            self.upgrade.directory(name)

    def file(self, name, content, date_time=FIXED_TIME):
        path = os.path.join(self.tree, name)
        with open(path, "wb") as out:
            out.write(content)
        set_time(path, local_seconds(date_time))
        self.archive.writestr(file_info(name, zipfile.ZIP_DEFLATED, date_time), content)
        if self.upgrade:
            changed = self.changes.next(content)
            if changed is None:
                self.upgrade.file(name, content, date_time)
            else:
                self.upgrade.file(name, changed, later(date_time))

    def stored_file(self, name, size, rng):
        info = file_info(name, zipfile.ZIP_STORED)
        info.file_size = size
        with open(os.path.join(self.tree, name), "wb") as out, \
                self.archive.open(info, "w") as entry:
            left = size
            while left > 0:
                chunk = rng.randbytes(min(CHUNK, left))
                out.write(chunk)
                entry.write(chunk)
                left -= len(chunk)
        set_time(os.path.join(self.tree, name), local_seconds(FIXED_TIME))

    def finish(self):
        if self.upgrade:
            self.upgrade.finish()
        self.archive.close()
        # An archive equal to the one already there is left alone (and so
        # is its time stamp): the build does not embed it again.
        if os.path.exists(self.archive_path) and same_file(self.partial, self.archive_path):
            os.remove(self.partial)
        else:
            os.replace(self.partial, self.archive_path)


def same_file(a, b):
    if os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            x, y = fa.read(CHUNK), fb.read(CHUNK)
            if x != y:
                return False
            if not x:
                return True


def main_program(product, path):
    with open(path, "rb") as program:
        product.file("Norvane/Norvane.exe", program.read())


def make_files(program, outdir, upgrade):
    rng = random.Random(20000)
    product = Product(outdir, upgrade, seed=20001)
    product.directory("Norvane")
    main_program(product, program)
    product.directory("Norvane/modules")
    for group in range(20):
        group_name = "Norvane/modules/group%02d" % group
        product.directory(group_name)
        for part in range(10):
            folder = "%s/part%d" % (group_name, part)
            product.directory(folder)
            for number in range(100):
                extension, make = KINDS[number % len(KINDS)]
                size = 64 + int(rng.paretovariate(1.5) * 200) % 1800
                product.file("%s/item%03d.%s" % (folder, number, extension), make(rng, size))
    product.finish()


def make_large(program, outdir, upgrade):
    if upgrade:
        sys.exit("make-scale-product: the large product has no version B")
    rng = random.Random(1 << 30)
    product = Product(outdir)
    product.directory("Norvane")
    main_program(product, program)
    product.directory("Norvane/media")
    for number in range(4):
        product.stored_file("Norvane/media/volume%d.bin" % number, 1 << 28, rng)
    product.finish()


def ntfs_times(extra):
    """The NTFS block (0x000a) of an extra field: the offset of its times
    (last write, last access, creation) and the last-write time, or None."""
    at = 0
    while at + 4 <= len(extra):
        tag = int.from_bytes(extra[at:at + 2], "little")
        size = int.from_bytes(extra[at + 2:at + 4], "little")
        if tag == 0x000A and size >= 32 and extra[at + 8:at + 12] == b"\x01\x00\x18\x00":
            offset = at + 12
            return offset, int.from_bytes(extra[offset:offset + 8], "little")
        at += 4 + size
    return None


def entry_name(info):
    # Names without the UTF-8 flag come out of zipfile as code page 437;
    # their bytes are the product's GBK.
    name = info.filename
    if not info.flag_bits & 0x800:
        name = name.encode("cp437").decode("gbk")
    return name


def entry_time(info, target):
    ntfs = ntfs_times(info.extra)
    if ntfs:
        set_time(target, nanoseconds=(ntfs[1] - FILETIME_UNIX_EPOCH) * 100)
    else:
        set_time(target, local_seconds(info.date_time))


def unpack_default(archive_path, outdir):
    tree = os.path.join(outdir, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    with zipfile.ZipFile(archive_path) as archive:
        for info in archive.infolist():
            target = os.path.join(tree, *entry_name(info).rstrip("/").split("/"))
            if info.is_dir():
                os.makedirs(target, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with archive.open(info) as entry, open(target, "wb") as out:
                shutil.copyfileobj(entry, out, CHUNK)
            entry_time(info, target)


class NameBytesInfo(zipfile.ZipInfo):
    """An entry whose name is written in the bytes it was read in (GBK
    without the UTF-8 flag stays GBK; its Unicode Path field stays valid)."""

    utf8 = False

    def _encodeFilenameFlags(self):
        if self.utf8:
            return self.filename.encode("utf-8"), self.flag_bits | 0x800
        return self.filename.encode("cp437"), self.flag_bits


def upgrade_default(archive_path, upgrade):
    """Version B of an existing product archive: its entries in their order
    with their names, attributes and extra fields, every tenth file changed
    (Changes) with its MS-DOS and NTFS times one day later."""
    os.makedirs(upgrade, exist_ok=True)
    out_path = os.path.join(upgrade, "product.zip")
    partial = out_path + ".partial"
    changes = Changes(59)
    with zipfile.ZipFile(archive_path) as archive, \
            zipfile.ZipFile(partial, "w", allowZip64=False) as out:
        for info in archive.infolist():
            content = archive.read(info)
            entry = NameBytesInfo(info.filename, info.date_time)
            entry.utf8 = bool(info.flag_bits & 0x800)
            for field in ("compress_type", "external_attr", "create_system", "create_version",
                          "extract_version", "comment"):
                setattr(entry, field, getattr(info, field))
            extra = bytearray(info.extra)
            changed = None if info.is_dir() else changes.next(content)
            if changed is not None:
                content = changed
                entry.date_time = later(info.date_time)
                ntfs = ntfs_times(extra)
                if ntfs:
                    for offset in range(ntfs[0], ntfs[0] + 24, 8):
                        moved = int.from_bytes(extra[offset:offset + 8], "little") + FILETIME_DAY
                        extra[offset:offset + 8] = moved.to_bytes(8, "little")
            entry.extra = bytes(extra)
            out.writestr(entry, content)
    if os.path.exists(out_path) and same_file(partial, out_path):
        os.remove(partial)
    else:
        os.replace(partial, out_path)
    unpack_default(out_path, upgrade)


def make_default(archive_path, outdir, upgrade):
    unpack_default(archive_path, outdir)
    if upgrade:
        upgrade_default(archive_path, upgrade)


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in ("files", "large", "default"):
        sys.exit(__doc__)
    kind, source, outdir = sys.argv[1:4]
    upgrade = sys.argv[4] if len(sys.argv) == 5 else None
    os.makedirs(outdir, exist_ok=True)
    {"files": make_files, "large": make_large, "default": make_default}[kind](source, outdir, upgrade)


if __name__ == "__main__":
    main()
