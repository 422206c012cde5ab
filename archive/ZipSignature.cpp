/*
 * Recognizes a ZIP archive by reading its first 32 bytes and testing two little-endian values in
 * them. Whatever stops the read, such as a path that cannot be converted or a file too short,
 * gives the same false as a wrong signature.
 */
#include "archive/ZipSignature.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "archive/FileSystemPath.h"
#include "win/UniqueHandle.h"

namespace {

constexpr DWORD kHeaderBytes = 32;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::size_t kSignatureOffset = 0;
constexpr std::size_t kProbeOffset = 24;

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Reads up to `count` bytes, going on after short reads; answers how many
// arrived.
DWORD ReadUpTo(HANDLE file, std::uint8_t* buffer, DWORD count) {
  DWORD total = 0;
  while (total < count) {
    DWORD got = 0;
    // Success with zero bytes means the end of the file; without this test a short file would keep
    // the loop running forever.
    if (!ReadFile(file, buffer + total, count - total, &got, nullptr) || got == 0) {
      break;
    }
    total += got;
  }
  return total;
}

}  // namespace

bool LooksLikeZipArchive(const AnsiText& archivePath) {
  std::wstring widePath;
  if (!FileSystemPathOf(archivePath, widePath)) {
    return false;
  }
  const UniqueHandle file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    return false;
  }
  std::uint8_t header[kHeaderBytes] = {};
  if (ReadUpTo(file.Get(), header, kHeaderBytes) != kHeaderBytes) {
    return false;
  }
  if (LittleEndian32(header + kSignatureOffset) != kLocalHeaderSignature) {
    return false;
  }
  // The signed cast turns values from 0x80000000 up negative, so they fail. Size 0 with an 8-byte
  // name gives 0x00080000, which passes.
  return static_cast<std::int32_t>(LittleEndian32(header + kProbeOffset)) >= 1;
}
