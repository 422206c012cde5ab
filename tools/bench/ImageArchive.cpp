/*
 * Reads the archive file whole and compares it with the bytes built into this program, handing out
 * the built-in bytes on a match and the file's own otherwise.
 */
#include "tools/bench/ImageArchive.h"

#include <windows.h>

#include <cstring>

#include "payload/ArchiveBytes.h"
#include "win/UniqueHandle.h"

namespace {

bool ReadWholeFile(const char* path, ByteBlock& bytes) {
  const UniqueHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // The cap keeps the size within the one DWORD-counted ReadFile below and the 32-bit length.
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) {
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  return bytes.empty() ||
         (ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
          got == bytes.size());
}

}  // namespace

ImageArchive LoadImageArchive(const char* archivePath) {
  ImageArchive archive;
  if (!ReadWholeFile(archivePath, archive.copy)) {
    return archive;
  }
  // Sizes are compared first, so memcmp stays inside both blocks.
  if (archive.copy.size() == ArchiveBytes.length &&
      std::memcmp(archive.copy.data(), StoredBytes(ArchiveBytes), ArchiveBytes.length) == 0) {
    archive.copy = ByteBlock();
    archive.bytes = StoredBytes(ArchiveBytes);
    archive.length = ArchiveBytes.length;
    archive.fromImage = true;
    return archive;
  }
  // Points into copy's storage, so it holds only while that block is neither resized nor
  // destroyed.
  archive.bytes = archive.copy.data();
  archive.length = static_cast<std::uint32_t>(archive.copy.size());
  return archive;
}
