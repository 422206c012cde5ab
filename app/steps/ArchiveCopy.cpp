#include "app/steps/ArchiveCopy.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "payload/ArchiveBytes.h"
#include "runtime/RuntimeServices.h"
#include "text/TextConversion.h"

namespace {

// The read-back goes through a buffer of this size: large enough that the
// default product (13 MB) takes some fifty reads, small beside it.
constexpr DWORD kCheckChunkBytes = 256 * 1024;

// True when the file behind `file`, read from its start, holds exactly the
// `length` bytes at `bytes`.
bool HoldsExactly(HANDLE file, const std::uint8_t* bytes, std::uint32_t length) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart != length)
    return false;
  const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kCheckChunkBytes]);
  for (std::uint32_t done = 0; done < length;) {
    const DWORD wanted = length - done < kCheckChunkBytes ? length - done : kCheckChunkBytes;
    DWORD got = 0;
    if (!ReadFile(file, buffer.get(), wanted, &got, nullptr) || got != wanted ||
        std::memcmp(buffer.get(), bytes + done, wanted) != 0)
      return false;
    done += wanted;
  }
  return true;
}

}  // namespace

AnsiText TemporaryArchivePath() {
  return GetRuntimeSpecialFolder(kTemporaryFolder) + kArchiveCopyName;
}

UniqueHandle HoldCheckedCopy(const AnsiText& path, const std::uint8_t* bytes,
                             std::uint32_t length) {
  std::wstring widePath;
  if (!GbkToWideExact(path, widePath))
    return UniqueHandle();
  // Read access, read sharing only: an open for writing or deleting (a
  // rename or a replacement among them) fails from here on, and this open
  // fails itself while another program still holds the file that way.
  UniqueHandle copy(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!copy.Valid() || !HoldsExactly(copy.Get(), bytes, length))
    return UniqueHandle();
  return copy;
}

UniqueHandle WriteHeldArchiveCopy(const AnsiText& path) {
  if (!WriteStoredByteBlockToFile(path, ArchiveBytes))
    return UniqueHandle();
  return HoldCheckedCopy(path, StoredBytes(ArchiveBytes), ArchiveBytes.length);
}
