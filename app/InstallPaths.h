#pragma once
// Where an installation puts its files, and the archive copy it unpacks
// from. Every road into an installation (the install button, an unattended
// run) goes through these, so the rules live here once.

#include "text/ByteBlock.h"

// "Norvane.zip": the archive copy's file name in the temporary directory.
inline constexpr char kArchiveCopyName[] = "Norvane.zip";

// The runtime's temporary directory (GetRuntimeSpecialFolder type 11, which
// ends in a backslash) followed directly by "Norvane.zip". When the
// temporary directory is unavailable it is the bare name, which resolves in
// the current directory (the executable's folder).
AnsiText TemporaryArchivePath();

// Writes ArchiveBytes to path in one write straight from the program image:
// created or truncated, opened for exclusive access, never deleted
// afterwards. False when the path is empty, the file cannot be opened or
// the write fails or falls short; the caller then unpacks nothing, since the
// path may still hold an older copy.
bool WriteArchiveCopy(const AnsiText& path);
