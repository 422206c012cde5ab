/*
 * Finds a running program by file identity. The process list is narrowed by file name first, then
 * each candidate's image path is opened and compared with the program's own file.
 */
#include "installation/RunningProgram.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "text/TextConversion.h"
#include "win/FileIdentity.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring ImagePathOf(DWORD processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process)
    return {};
  // Large enough for the longest wide path, 32,767 units and a terminator. length goes in as the
  // capacity and comes back as the count without the terminator.
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length))
    return {};
  path.resize(length);
  return path;
}

}  // namespace

bool ProgramIsRunning(const AnsiText& programPath) {
  std::wstring path;
  if (!GbkToWideExact(programPath, path))
    return false;
  // Attributes only, every sharing mode: neither the running program nor
  // anybody else is disturbed.
  const std::optional<FileIdentity> program = IdentityOfPath(path);
  if (!program)
    return false;
  const std::wstring name = FileNameOf(path);
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot)
    return false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    // The cheap name test spares opening unrelated processes. It decides nothing alone: a program
    // of the same name in another folder passes here and fails the identity test.
    if (!SameNameIgnoringCase(FileNameOf(entry.szExeFile), name))
      continue;
    const std::wstring image = ImagePathOf(entry.th32ProcessID);
    if (!image.empty() && IdentityOfPath(image) == program)
      return true;
  }
  return false;
}
