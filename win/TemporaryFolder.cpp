#include "win/TemporaryFolder.h"

#include <vector>

std::wstring TemporaryFolderPath(DWORD bufferUnits) {
  std::vector<wchar_t> buffer(bufferUnits + 1, L'\0');
  const DWORD length = GetTempPathW(bufferUnits, buffer.data());
  if (length == 0 || length >= bufferUnits)
    return {};
  return std::wstring(buffer.data(), length);
}
