#include "uninstaller/SelfRemoval.h"

#include <string>

#include "installation/AppsEntry.h"
#include "installation/ProductFiles.h"
#include "installation/UninstallerCopies.h"
#include "text/TextConversion.h"
#include "win/LinkFreeFolder.h"
#include "win/OpenedDeletion.h"
#include "win/UniqueHandle.h"

namespace {

// How long the copy keeps trying to delete the uninstaller after it ended:
// the system may hold the image a moment longer than the process.
constexpr int kDeleteAttempts = 100;
constexpr DWORD kDeletePauseMilliseconds = 100;

constexpr DWORD kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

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

bool MakeInheritable(const UniqueHandle& handle) {
  return handle && SetHandleInformation(handle.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

// A folder to remove, opened as itself: the product folder as the folder the
// uninstaller runs in, a parent by its recorded path.
UniqueHandle OpenFolderToRemove(const AnsiText& folder) {
  std::wstring path;
  if (!GbkToWideExact(folder, path))
    return UniqueHandle();
  return UniqueHandle(CreateFileW(
      path.c_str(), kRemovalAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The handles the copy inherits: this process, this program's file, the
// folders.
struct HandedOver {
  UniqueHandle process;
  UniqueHandle program;
  std::vector<UniqueHandle> folders;
};

bool OpenHandedOver(const LinkFreeFolder& product, const std::vector<AnsiText>& folders,
                    HandedOver& handed) {
  HANDLE process = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &process,
                       SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
    return false;
  handed.process.Reset(process);
  OpenedBelow program = product.Open(GbkToWideString(kUninstallerName), kRemovalAccess);
  if (program.outcome != BelowFolder::kOpened)
    return false;
  handed.program = std::move(program.handle);
  if (!MakeInheritable(handed.program))
    return false;
  for (const AnsiText& folder : folders) {
    UniqueHandle handle = OpenFolderToRemove(folder);
    // A folder gone already needs no removal; one that cannot be opened
    // stays, as a folder that is not empty would.
    if (MakeInheritable(handle))
      handed.folders.push_back(std::move(handle));
  }
  return true;
}

std::wstring FinishCommandLine(const std::wstring& copy, const HandedOver& handed) {
  std::wstring line = L"\"" + copy + L"\" /FINISH=" +
                      Decimal(reinterpret_cast<std::uintptr_t>(handed.process.Get())) + L"," +
                      Decimal(reinterpret_cast<std::uintptr_t>(handed.program.Get()));
  for (const UniqueHandle& folder : handed.folders)
    line += L"," + Decimal(reinterpret_cast<std::uintptr_t>(folder.Get()));
  return line;
}

// The record deleted as the file it is, below the product folder.
bool DeleteRecord(const LinkFreeFolder& product) {
  const OpenedBelow record = product.Open(GbkToWideString(kRecordName), kRemovalAccess);
  return record.outcome == BelowFolder::kMissing ||
         (record.outcome == BelowFolder::kOpened && DeleteOpenedObject(record.handle.Get()));
}

bool IsDiskObject(HANDLE handle) {
  return GetFileType(handle) == FILE_TYPE_DISK;
}

}  // namespace

bool HandOverToFinishingCopy(const AnsiText& productFolder, const std::vector<AnsiText>& folders) {
  const LinkFreeFolder product(GbkToWideString(productFolder));
  HandedOver handed;
  if (!product.Valid() || !OpenHandedOver(product, folders, handed))
    return false;
  const std::wstring copyFolder = CreateUninstallerCopyFolder();
  if (copyFolder.empty())
    return false;
  const std::wstring copy = UninstallerCopyPath(copyFolder);
  const std::wstring self = OwnProgramPath();
  if (self.empty() || !CopyFileW(self.c_str(), copy.c_str(), TRUE)) {
    DiscardCopy(copyFolder);
    return false;
  }
  std::wstring commandLine = FinishCommandLine(copy, handed);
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
  if (!DeleteRecord(product) || !RemoveAppsEntryOf(productFolder)) {
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
    DiscardCopy(copyFolder);
    return false;
  }
  ResumeThread(thread.Get());
  return true;
}

void FinishAfterOriginal(const std::vector<std::uintptr_t>& handles) {
  std::vector<UniqueHandle> owned;
  for (const std::uintptr_t handle : handles)
    owned.emplace_back(reinterpret_cast<HANDLE>(handle));
  if (owned.size() < 2 || GetProcessId(owned[0].Get()) == 0)
    return;
  WaitForSingleObject(owned[0].Get(), INFINITE);
  owned[0].Reset();
  if (!IsDiskObject(owned[1].Get()))
    return;
  for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
    if (DeleteOpenedObject(owned[1].Get()))
      break;
    Sleep(kDeletePauseMilliseconds);
  }
  owned[1].Reset();
  for (std::size_t i = 2; i < owned.size(); ++i) {
    if (IsDiskObject(owned[i].Get()))
      DeleteOpenedObject(owned[i].Get());
    owned[i].Reset();
  }
}
