#!/usr/bin/env python3
"""Makes a product for the scale benchmark: the tree on disk (the reference
both installers must reproduce, and what the NSIS peer packs) and its ZIP
archive for NORVANE_PRODUCT_ARCHIVE.

usage: make-scale-product.py files|large|default MAIN_PROGRAM_OR_ARCHIVE OUTDIR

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
every run, so that an unchanged archive does not rebuild its installer.
"""

import os
import random
import shutil
import sys
import zipfile

FIXED_TIME = (2024, 5, 1, 12, 0, 0)
CHUNK = 1 << 20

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


def file_info(name, compress_type):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.create_system = 0
    info.external_attr = 0x20
    info.compress_type = compress_type
    return info


class Product:
    """Writes each entry to the tree and into the archive, in archive order."""

    def __init__(self, outdir):
        self.tree = os.path.join(outdir, "tree")
        self.archive_path = os.path.join(outdir, "product.zip")
        self.partial = self.archive_path + ".partial"
        shutil.rmtree(self.tree, ignore_errors=True)
        self.archive = zipfile.ZipFile(self.partial, "w", allowZip64=False)

    def directory(self, name):
        os.makedirs(os.path.join(self.tree, name), exist_ok=True)
        self.archive.writestr(directory_info(name + "/"), b"")

    def file(self, name, content):
        with open(os.path.join(self.tree, name), "wb") as out:
            out.write(content)
        self.archive.writestr(file_info(name, zipfile.ZIP_DEFLATED), content)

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

    def finish(self):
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


def make_files(program, outdir):
    rng = random.Random(20000)
    product = Product(outdir)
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


def make_large(program, outdir):
    rng = random.Random(1 << 30)
    product = Product(outdir)
    product.directory("Norvane")
    main_program(product, program)
    product.directory("Norvane/media")
    for number in range(4):
        product.stored_file("Norvane/media/volume%d.bin" % number, 1 << 28, rng)
    product.finish()


def unpack_default(archive_path, outdir):
    # Names without the UTF-8 flag come out of zipfile as code page 437;
    # their bytes are the product's GBK.
    tree = os.path.join(outdir, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    with zipfile.ZipFile(archive_path) as archive:
        for info in archive.infolist():
            name = info.filename
            if not info.flag_bits & 0x800:
                name = name.encode("cp437").decode("gbk")
            target = os.path.join(tree, *name.rstrip("/").split("/"))
            if info.is_dir():
                os.makedirs(target, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with archive.open(info) as entry, open(target, "wb") as out:
                shutil.copyfileobj(entry, out, CHUNK)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("files", "large", "default"):
        sys.exit(__doc__)
    kind, source, outdir = sys.argv[1:]
    os.makedirs(outdir, exist_ok=True)
    {"files": make_files, "large": make_large, "default": unpack_default}[kind](source, outdir)


if __name__ == "__main__":
    main()
