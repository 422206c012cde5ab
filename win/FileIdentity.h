#pragma once
// A file or folder as one file-system object, whatever path reaches it: the
// volume's serial number and the file index, as GetFileInformationByHandle
// reports them. Two spellings of one folder (another drive letter mapped to
// it, its short 8.3 name, the "\\?\" form) give the same identity; a folder
// renamed or moved within its volume keeps it. Under Wine the index is the
// Unix inode and the serial that of the drive Wine reads the path on.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
  std::uint32_t volumeSerial;  // dwVolumeSerialNumber
  std::uint32_t indexHigh;     // nFileIndexHigh
  std::uint32_t indexLow;      // nFileIndexLow
  bool operator==(const FileIdentity&) const = default;
};
static_assert(sizeof(FileIdentity) == 12);
static_assert(offsetof(FileIdentity, volumeSerial) == 0);
static_assert(offsetof(FileIdentity, indexHigh) == 4);
static_assert(offsetof(FileIdentity, indexLow) == 8);

// The identity of the open file or folder; none when the system cannot say.
std::optional<FileIdentity> IdentityOfHandle(HANDLE object);

// The identity of what path names (a file or a folder; a link on the way is
// followed, as any open follows it); none when it cannot be opened.
std::optional<FileIdentity> IdentityOfPath(const std::wstring& path);
