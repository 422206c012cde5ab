#pragma once
// Where an installation puts its files, and the archive copy it unpacks
// from. Every road into an installation (the install button, an unattended
// run) goes through these, so the rules live here once.

#include <cstdint>

#include "text/ByteBlock.h"
#include "win/UniqueHandle.h"

// "Norvane.zip": the archive copy's file name in the temporary directory.
inline constexpr char kArchiveCopyName[] = "Norvane.zip";

// The runtime's temporary directory (GetRuntimeSpecialFolder type 11, which
// ends in a backslash) followed directly by "Norvane.zip". When the
// temporary directory is unavailable it is the bare name, which resolves in
// the current directory (the executable's folder).
AnsiText TemporaryArchivePath();

// Opens the file at path again for reading, sharing nothing but reading,
// and reads it back through that handle. The answer is that handle when the
// file holds exactly the `length` bytes at `bytes`: as long as it is held,
// nobody can write, rename, replace or delete the file, while a reader that
// shares reading (the archive reader) can still open it by its path. No
// handle when the file cannot be opened so (missing, or held open for
// writing or deleting elsewhere) or holds anything else.
UniqueHandle HoldCheckedCopy(const AnsiText& path, const std::uint8_t* bytes, std::uint32_t length);

// The archive copy an installation unpacks: ArchiveBytes written to path in
// one write straight from the program image (created or truncated, opened
// for exclusive access), then held and checked by HoldCheckedCopy. No
// handle when the path is empty, the copy cannot be written (a full disk, a
// folder that refuses files, a file held open elsewhere) or when it is not
// the one written (another program swapped it between the write and the
// reopening): nothing may then be unpacked from the path. The copy is never
// deleted afterwards.
UniqueHandle WriteHeldArchiveCopy(const AnsiText& path);
