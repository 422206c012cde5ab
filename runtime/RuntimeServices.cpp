#include "runtime/RuntimeServices.h"

#include <string>

#include "runtime/internal/RuntimeState.h"
#include "text/DbcsPath.h"
#include "text/TextConversion.h"
#include "win/TemporaryFolder.h"
#include "win/UniqueHandle.h"

namespace {

// GetTempPathA's buffer as the lookup defines it: the GBK form of the
// directory must be shorter, so that the appended backslash and the
// terminator fit.
constexpr std::size_t kTempPathBytes = 260;

}  // namespace

int ShowInformationBox(const AnsiText& text, std::uint32_t style, const AnsiText& caption) {
  if ((style & MB_SYSTEMMODAL) == 0)
    style |= MB_TASKMODAL;
  return MessageBoxW(nullptr, FormText(text.c_str()).c_str(), FormText(caption.c_str()).c_str(),
                     style);
}

AnsiText GetRuntimeSpecialFolder(std::int32_t type) {
  if (type != kTemporaryFolder)
    return AnsiText();
  const std::wstring folder = TemporaryFolderPath(MAX_PATH + 1);
  if (folder.empty())
    return AnsiText();
  AnsiText path;
  if (!WideToGbkExact(folder, path) || path.size() >= kTempPathBytes)
    return AnsiText();
  if (!LastByteIs(path, '\\'))
    path += '\\';
  return path;
}

bool WriteBytesToFile(const AnsiText& path, const std::uint8_t* bytes, std::uint32_t length) {
  std::wstring widePath;
  if (path.empty() || !GbkToWideExact(path, widePath))
    return false;
  // DELETE besides writing: a file that did not take the whole block is
  // removed through this same handle.
  const UniqueHandle file(CreateFileW(widePath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid())
    return false;
  if (length == 0)
    return true;
  DWORD written = 0;
  if (WriteFile(file.Get(), bytes, length, &written, nullptr) && written == length)
    return true;
  // A part of the block is of no use to anyone, and on a full disk it holds
  // the space that ran out: the file goes when the handle closes.
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition));
  return false;
}

bool WriteByteBlockToFile(const AnsiText& path, const ByteBlock& block) {
  return WriteBytesToFile(path, block.data(), static_cast<std::uint32_t>(block.size()));
}

bool WriteStoredByteBlockToFile(const AnsiText& path, const StoredByteBlockHeader& block) {
  return WriteBytesToFile(path, StoredBytes(block), block.length);
}
