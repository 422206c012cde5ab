#include "uninstaller/SelfRemoval.h"

#include <string>

#include "installation/AppsEntry.h"
#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "installation/UninstallerCopies.h"
#include "text/TextConversion.h"
#include "uninstaller/RecordedRemoval.h"
#include "win/UniqueHandle.h"

namespace {

// How long the copy keeps trying to delete the uninstaller after it ended:
// the system may hold the image a moment longer than the process.
constexpr int kDeleteAttempts = 100;
constexpr DWORD kDeletePauseMilliseconds = 100;

std::wstring OwnProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768)
      return {};
    path.resize(path.size() * 2);
  }
}

std::wstring Decimal(std::uintptr_t value) {
  std::wstring digits;
  do {
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

// The copy folder and everything in it, gone again.
void DiscardCopy(const std::wstring& copyFolder) {
  DeleteFileW(UninstallerCopyPath(copyFolder).c_str());
  RemoveDirectoryW(copyFolder.c_str());
}

bool DeleteWhenReleased(const std::wstring& path) {
  for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
    if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
      return true;
    Sleep(kDeletePauseMilliseconds);
  }
  return false;
}

}  // namespace

bool HandOverToFinishingCopy(const AnsiText& productFolder) {
  const std::wstring copyFolder = CreateUninstallerCopyFolder();
  if (copyFolder.empty())
    return false;
  const std::wstring copy = UninstallerCopyPath(copyFolder);
  const std::wstring self = OwnProgramPath();
  if (self.empty() || !CopyFileW(self.c_str(), copy.c_str(), TRUE)) {
    DiscardCopy(copyFolder);
    return false;
  }
  HANDLE inheritable = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &inheritable,
                       SYNCHRONIZE, TRUE, 0)) {
    DiscardCopy(copyFolder);
    return false;
  }
  const UniqueHandle ownHandle(inheritable);
  std::wstring commandLine = L"\"" + copy + L"\" /FINISH=" +
                             Decimal(reinterpret_cast<std::uintptr_t>(inheritable)) + L" /D=" +
                             GbkToWideString(productFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, copyFolder.c_str(), &startup, &started)) {
    DiscardCopy(copyFolder);
    return false;
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  if (!RemoveAppsEntryOf(productFolder)) {
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
    DiscardCopy(copyFolder);
    return false;
  }
  ResumeThread(thread.Get());
  return true;
}

void FinishAfterOriginal(HANDLE original, const AnsiText& productFolder) {
  {
    const UniqueHandle waited(original);
    WaitForSingleObject(waited.Get(), INFINITE);
  }
  const std::optional<InstallationRecord> record = ReadRecordFile(RecordPath(productFolder));
  DeleteWhenReleased(GbkToWideString(UninstallerPath(productFolder)));
  DeleteFileW(GbkToWideString(RecordPath(productFolder)).c_str());
  std::vector<AnsiText> folders = {productFolder.substr(0, productFolder.size() - 1)};
  if (record)
    folders = record->folders;
  RemoveEmptyRecordedFolders(folders, productFolder);
}
