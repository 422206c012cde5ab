#pragma once
// The build's check of a product archive: the properties the installer
// relies on when it writes the archive out and unpacks it on Windows.

#include <string>

#include "tools/host/ZipFormat.h"

// Empty when `archive` keeps every rule; otherwise one line naming the entry
// ("entry 3 \"Norvane/...\"", or "archive" for the archive as a whole) and the
// rule it breaks, for the first fault found. The rules: it starts with the
// first entry's local header, with a name of 1 to 32,767 bytes; nothing
// follows the end record; one volume; under 4 GiB and no ZIP64; every central
// entry matched by its local header; no encryption; methods stored or
// deflate; every name kept to the rules of FindNameFault; a file entry
// "Norvane/Norvane.exe".
std::string FindArchiveFault(const ArchiveData& archive);

// Reads the file and checks it; a file that cannot be read is a fault too.
std::string FindArchiveFileFault(const std::string& path);
