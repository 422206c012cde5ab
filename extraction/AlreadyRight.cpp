#include "extraction/AlreadyRight.h"

namespace {

// What an installation never leaves in a file's place.
constexpr DWORD kNotLeftSo =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;

}  // namespace

bool AlreadyRight(const InstalledFile& recorded, const EntryContent& entry,
                  const FolderChild& listed) {
  return recorded.stamped && recorded.crc32 == entry.crc32 && recorded.size == entry.size &&
         listed.size == recorded.size && listed.lastWriteTime == recorded.lastWriteTime &&
         (listed.attributes & kNotLeftSo) == 0;
}
