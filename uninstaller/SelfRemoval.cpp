#include "uninstaller/SelfRemoval.h"

#include <optional>
#include <string>

#include "installation/AppsEntries.h"
#include "installation/ProductFiles.h"
#include "installation/UninstallerCopies.h"
#include "text/TextConversion.h"
#include "win/FileIdentity.h"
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

bool OpenHandedOver(const LinkFreeFolder& product, HandedOver& handed) {
  HANDLE process = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &process,
                       SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
    return false;
  handed.process.Reset(process);
  OpenedBelow program = product.Open(GbkToWideString(kUninstallerName), kRemovalAccess);
  if (program.outcome != BelowFolder::kOpened)
    return false;
  handed.program = std::move(program.handle);
  return MakeInheritable(handed.program);
}

void OpenFoldersToHandOver(const std::vector<AnsiText>& folders, HandedOver& handed) {
  for (const AnsiText& folder : folders) {
    UniqueHandle handle = OpenFolderToRemove(folder);
    // A folder gone already needs no removal; one that cannot be opened
    // stays, as a folder that is not empty would.
    if (MakeInheritable(handle))
      handed.folders.push_back(std::move(handle));
  }
}

// Renames the open file to path (on its volume only: no copy).
bool RenameOpened(HANDLE file, const std::wstring& path) {
  const std::size_t bytes = sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(bytes, 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
  path.copy(rename->FileName, path.size());
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(bytes)) !=
         FALSE;
}

// The recorded folders removed now, in order, up to the first that stands;
// the ones left.
std::vector<AnsiText> RemoveFoldersNow(const std::vector<AnsiText>& folders) {
  std::size_t removed = 0;
  for (; removed < folders.size(); ++removed) {
    const UniqueHandle folder = OpenFolderToRemove(folders[removed]);
    if (folder && !DeleteOpenedObject(folder.Get()))
      break;
  }
  return std::vector<AnsiText>(folders.begin() + static_cast<std::ptrdiff_t>(removed),
                               folders.end());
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

// Whether the folder (open with FILE_LIST_DIRECTORY) still lists the file,
// by its file index. Wine unlinks a deleted image only once the ended
// process's mapping of it is gone, which may come after the process counts
// as ended: until then the folder is not empty. False when the folder
// cannot be listed.
bool FolderStillLists(HANDLE folder, const FileIdentity& file) {
  const LONGLONG index =
      static_cast<LONGLONG>((static_cast<ULONGLONG>(file.indexHigh) << 32) | file.indexLow);
  alignas(LARGE_INTEGER) BYTE entries[16384];
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(folder, kind, entries, sizeof(entries))) {
    kind = FileIdBothDirectoryInfo;
    const BYTE* place = entries;
    while (true) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(place);
      if (entry->FileId.QuadPart == index)
        return true;
      if (entry->NextEntryOffset == 0)
        break;
      place += entry->NextEntryOffset;
    }
  }
  return false;
}

}  // namespace

bool HandOverToFinishingCopy(const AnsiText& productFolder, InstallationScope scope,
                             const std::vector<AnsiText>& folders, AppsEntryRemoval& entries) {
  const LinkFreeFolder product(GbkToWideString(productFolder));
  HandedOver handed;
  if (!product.Valid() || !OpenHandedOver(product, handed))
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
  // A running image may be renamed within its volume: moved into the copy
  // folder, it no longer keeps the product folder and its parents, which
  // then go before this program ends, so that an installation started the
  // moment it has ended finds nothing of this one. On another volume it
  // stays, and the copy removes the folders with it.
  const std::wstring moved = MovedUninstallerPath(copyFolder);
  const bool imageMoved = RenameOpened(handed.program.Get(), moved);
  if (!imageMoved)
    OpenFoldersToHandOver(folders, handed);
  std::wstring commandLine = FinishCommandLine(copy, handed);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  const bool copyStarted =
      CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                     nullptr, copyFolder.c_str(), &startup, &started) != FALSE;
  const UniqueHandle process(copyStarted ? started.hProcess : nullptr);
  const UniqueHandle thread(copyStarted ? started.hThread : nullptr);
  std::optional<AppsEntryRemoval> removal;
  if (copyStarted && DeleteRecord(product))
    removal = RemoveAppsEntriesOf(AppsEntriesOf(scope), productFolder);
  if (!removal) {
    if (copyStarted) {
      TerminateProcess(process.Get(), 1);
      WaitForSingleObject(process.Get(), INFINITE);
    }
    if (imageMoved)
      RenameOpened(handed.program.Get(), GbkToWideString(UninstallerPath(productFolder)));
    DiscardCopy(copyFolder);
    return false;
  }
  entries = *std::move(removal);
  if (imageMoved)
    RemoveFoldersNow(folders);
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
  const std::optional<FileIdentity> program = IdentityOfHandle(owned[1].Get());
  int attempt = 0;
  for (; attempt < kDeleteAttempts; ++attempt) {
    if (DeleteOpenedObject(owned[1].Get()))
      break;
    Sleep(kDeletePauseMilliseconds);
  }
  owned[1].Reset();
  // The first folder is the one that held the program when the product
  // folder is to go: wait, within the same time, until the program is gone
  // from it.
  for (; program && owned.size() > 2 && attempt < kDeleteAttempts && IsDiskObject(owned[2].Get()) &&
         FolderStillLists(owned[2].Get(), *program);
       ++attempt)
    Sleep(kDeletePauseMilliseconds);
  for (std::size_t i = 2; i < owned.size(); ++i) {
    if (IsDiskObject(owned[i].Get()))
      DeleteOpenedObject(owned[i].Get());
    owned[i].Reset();
  }
}
