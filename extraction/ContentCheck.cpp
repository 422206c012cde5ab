#include "extraction/ContentCheck.h"

#include <windows.h>
#include <zlib.h>

#include <memory>

#include "win/UniqueHandle.h"

namespace {

constexpr DWORD kChunk = 256 * 1024;

}  // namespace

bool FileCrc32(const std::wstring& path, std::uint32_t& crc32, std::uint64_t& size) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file)
    return false;
  const std::unique_ptr<Bytef[]> buffer(new Bytef[kChunk]);
  uLong crc = ::crc32(0L, Z_NULL, 0);
  std::uint64_t total = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer.get(), kChunk, &read, nullptr))
      return false;
    if (read == 0)
      break;
    crc = ::crc32(crc, buffer.get(), read);
    total += read;
  }
  crc32 = static_cast<std::uint32_t>(crc);
  size = total;
  return true;
}
