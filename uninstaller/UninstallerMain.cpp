#include "uninstaller/UninstallerMain.h"

#include <windows.h>

#include <string>

#include "installation/ExitCodes.h"
#include "installation/InstallationLock.h"
#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "installation/RunningProgram.h"
#include "installation/UninstallerCopies.h"
#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShortcutRemoval.h"
#include "text/TextConversion.h"
#include "uninstaller/RecordedRemoval.h"
#include "uninstaller/SelfRemoval.h"
#include "uninstaller/UninstallerBoxes.h"
#include "uninstaller/UninstallerCommandLine.h"

namespace {

// The folder of this program, with its backslash, in GBK; empty when its
// path has no exact GBK form (the installer cannot have written it there).
AnsiText OwnFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2)
    return {};
  std::wstring folder(path, length);
  folder.resize(folder.rfind(L'\\') + 1);
  AnsiText text;
  if (!WideToGbkExact(folder, text))
    return {};
  return text;
}

// A process's current directory keeps that folder from being removed: the
// uninstaller works from the system folder, whichever folder it was started
// in (the product folder, when started from there).
void LeaveStartingFolder() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length != 0 && length < MAX_PATH)
    SetCurrentDirectoryW(system);
}

// What a removal came to, and so which box the user sees.
enum class Removal {
  kDone,
  kAnotherRuns,       // another installation or uninstallation holds the lock
  kProductRuns,       // the product's Norvane.exe runs: nothing removed
  kRecordUnreadable,  // nothing removed
  kLeftOver,          // something stays: the entry and a record of it kept
};

// Holding the installation lock, and only while the product's program does
// not run: removes what the record lists, the shortcut and the entry, and
// hands over to the finishing copy. What could not be removed goes into
// leftOver. The lock goes when this returns, before any box shows.
Removal RemoveInstallation(const AnsiText& productFolder, std::vector<AnsiText>& leftOver) {
  const InstallationLock lock = InstallationLock::TryAcquire();
  if (!lock)
    return Removal::kAnotherRuns;
  if (ProgramIsRunning(ProductProgramPath(productFolder)))
    return Removal::kProductRuns;
  const AnsiText recordPath = RecordPath(productFolder);
  const std::optional<InstallationRecord> record = ReadRecordFile(recordPath);
  if (!record)
    return Removal::kRecordUnreadable;
  // Asked before the program goes: the link may name it by its short form,
  // which only an existing file has.
  const bool shortcutIsOurs =
      DesktopShortcutNames(kProductShortcutName, ProductProgramPath(productFolder));
  const InstallationRecord left = RemoveRecordedFiles(*record, productFolder);
  for (const RecordedFile& file : left.files)
    leftOver.push_back(file.path);
  if (shortcutIsOurs && !DeleteDesktopShortcut(kProductShortcutName))
    leftOver.push_back(ShortcutFilePath(GetSpecialFolderText(), kProductShortcutName));
  // The record now lists only what is left: a second run, once the files
  // are free, removes the rest. If it cannot be rewritten, the old one still
  // names everything, and what is gone already counts as removed.
  WriteRecordFile(recordPath, left);
  if (leftOver.empty() && !HandOverToFinishingCopy(productFolder))
    leftOver.push_back(UninstallerPath(productFolder));
  return leftOver.empty() ? Removal::kDone : Removal::kLeftOver;
}

std::int32_t Uninstall(const AnsiText& productFolder, bool silent) {
  RemoveStaleUninstallerCopies();
  if (!silent && !AskToUninstall())
    return kUninstallCancelled;
  std::vector<AnsiText> leftOver;
  switch (RemoveInstallation(productFolder, leftOver)) {
    case Removal::kDone:
      if (!silent)
        ShowUninstalled();
      return kUninstallDone;
    case Removal::kAnotherRuns:
      if (!silent)
        ShowAnotherInstallationRuns();
      return kUninstallAlreadyRunning;
    case Removal::kProductRuns:
      if (!silent)
        ShowProductRuns();
      return kUninstallProductRunning;
    case Removal::kRecordUnreadable:
      if (!silent)
        ShowRecordUnreadable();
      return kUninstallFailed;
    case Removal::kLeftOver:
      break;
  }
  if (!silent)
    ShowLeftOver(leftOver);
  return kUninstallLeftOver;
}

}  // namespace

std::int32_t UninstallerMain() {
  const UninstallerOptions options = ParseUninstallerCommandLine(GetCommandLineW());
  LeaveStartingFolder();
  if (options.originalProcess) {
    AnsiText productFolder;
    if (!WideToGbkExact(options.productFolder, productFolder) || productFolder.empty())
      return kUninstallFailed;
    FinishAfterOriginal(reinterpret_cast<HANDLE>(*options.originalProcess), productFolder);
    return kUninstallDone;
  }
  const AnsiText productFolder = OwnFolder();
  if (productFolder.empty())
    return kUninstallFailed;
  return Uninstall(productFolder, options.silent);
}
