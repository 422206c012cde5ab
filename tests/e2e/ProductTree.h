#pragma once
// The product archive the build embedded, read with minizip on its own (not
// through the installer's reader), and the check that a destination holds
// exactly that product.

#include <string>
#include <vector>

#include "text/ByteBlock.h"

// One entry: its relative path with backslashes and, for a file, its bytes.
struct ProductEntry {
  std::string path;
  bool isDirectory;
  ByteBlock content;
};

// The entries of the build's product archive, in archive order (read once).
const std::vector<ProductEntry>& Product();

// The archive file's bytes (read once).
const ByteBlock& ArchiveFileBytes();

// The pause point (app/PausePoints.h) after the chunk half-way through the
// product file at path (relative, with backslashes): its chunks (16 KB of
// file data each) counted after those of every file before it in archive
// order, as the walk writes them; empty when the product has no such file
// with data.
std::string ChunkPointHalfWayThrough(const std::string& path);

// What a successful installation writes beside the product, relative to the
// destination: the uninstaller and the installation's record.
inline const std::string kInstallationFiles[] = {"Norvane\\Uninstall.exe",
                                                 "Norvane\\Uninstall.dat"};

// The destination holds the product, every directory and every file byte
// for byte, no file read-only, hidden or system, and beside it the
// uninstaller (the build's) and the record; nothing else.
void ExpectProductIn(const std::string& destination);

// Rewrites the record of the installation in destination as the installer
// before this one wrote it (installation/RecordFile.h's second form: no T
// lines), so that the next installation takes no file as already right and
// writes every one, moving the earlier ones aside. False when the record
// cannot be read or written.
bool RecordAsTheInstallerBeforeWroteIt(const std::string& destination);
