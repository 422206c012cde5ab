// archive-swapper.exe MODE COPY SUBSTITUTE TRIGGER
//
// Another program of the same user that swaps the installer's archive copy
// for an archive of its own, as soon as it can:
//   0. stages the substitute beside COPY (for a rename) and creates
//      COPY.ready: from then on it lies in wait;
//   1. waits until TRIGGER exists (the copy itself, or a folder the
//      unpacking creates);
//   2. then, in a tight loop until it succeeds, either
//      rename:   renames a file with SUBSTITUTE's bytes over COPY
//                (MoveFileExW with MOVEFILE_REPLACE_EXISTING), or
//      in-place: opens COPY for writing, sharing everything, and
//                overwrites it with SUBSTITUTE's bytes.
// Exit code 0 once the copy was swapped, 2 for bad arguments or a substitute
// it cannot read. It runs until it has swapped or is ended by the test.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "win/UniqueHandle.h"

namespace {

std::vector<char> ReadAll(const wchar_t* path) {
  const UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size))
    return {};
  std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size())
    return {};
  return bytes;
}

bool WriteAll(HANDLE file, const std::vector<char>& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && SetEndOfFile(file);
}

bool WriteNew(const std::wstring& path, const std::vector<char>& bytes) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && WriteAll(file.Get(), bytes);
}

bool OverwriteInPlace(const wchar_t* copy, const std::vector<char>& bytes) {
  const UniqueHandle file(CreateFileW(copy, GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && WriteAll(file.Get(), bytes);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5)
    return 2;
  const std::wstring mode = argv[1];
  const wchar_t* copy = argv[2];
  const std::vector<char> substitute = ReadAll(argv[3]);
  const wchar_t* trigger = argv[4];
  if (substitute.empty() || (mode != L"rename" && mode != L"in-place"))
    return 2;
  // The substitute waits beside the copy, on the same volume, so that the
  // rename is one atomic replacement.
  const std::wstring staged = std::wstring(copy) + L".substitute";
  if (mode == L"rename" && !WriteNew(staged, substitute))
    return 2;
  if (!WriteNew(std::wstring(copy) + L".ready", {}))
    return 2;
  while (GetFileAttributesW(trigger) == INVALID_FILE_ATTRIBUTES) {
  }
  for (;;) {
    const bool swapped = mode == L"rename"
                             ? MoveFileExW(staged.c_str(), copy, MOVEFILE_REPLACE_EXISTING) != FALSE
                             : OverwriteInPlace(copy, substitute);
    if (swapped)
      return 0;
  }
}
