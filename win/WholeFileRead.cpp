#include "win/WholeFileRead.h"

#include "win/UniqueHandle.h"

std::optional<std::string> ReadWholeFile(const std::wstring& path, DWORD shareMode,
                                         LONGLONG largest) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > largest)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!text.empty() &&
      (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
       read != text.size()))
    return std::nullopt;
  return text;
}
