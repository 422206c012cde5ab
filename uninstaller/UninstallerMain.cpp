#include "uninstaller/UninstallerMain.h"

#include <windows.h>

#include <string>

#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "installation/RecordPlace.h"
#include "installation/UninstallerCopies.h"
#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShortcutRemoval.h"
#include "text/TextConversion.h"
#include "uninstaller/PendingJournal.h"
#include "uninstaller/RecordedRemoval.h"
#include "uninstaller/RemovalPlan.h"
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

// Nothing stands at path any more (its folder may be gone too).
bool NoLongerExists(const AnsiText& path) {
  std::wstring wide;
  if (!GbkToWideExact(path, wide) || GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
    return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The desktop shortcut is this installation's when it names its Norvane.exe:
// here, at the recorded place when that names this folder in another
// spelling, or at the place the folder was moved from, unless a program
// stands there again (another installation's).
bool ShortcutIsOurs(const InstallationRecord& record, const AnsiText& productFolder,
                    RecordPlace place) {
  if (DesktopShortcutNames(kProductShortcutName, ProductProgramPath(productFolder)))
    return true;
  if (!record.place)
    return false;
  const AnsiText recorded = ProductProgramPath(record.place->productFolder + "\\");
  if (place == RecordPlace::kMovedHere && !NoLongerExists(recorded))
    return false;
  return DesktopShortcutNames(kProductShortcutName, recorded);
}

std::int32_t Uninstall(const AnsiText& productFolder, bool silent) {
  RemoveStaleUninstallerCopies();
  if (!silent && !AskToUninstall())
    return kNotConfirmed;
  const AnsiText recordPath = RecordPath(productFolder);
  const std::optional<InstallationRecord> record = ReadRecordFile(recordPath);
  if (!record) {
    if (!silent)
      ShowRecordUnreadable();
    return kLeftOver;
  }
  const RecordPlace place = JudgeRecordPlace(*record, productFolder);
  if (place == RecordPlace::kElsewhere) {
    if (!silent)
      ShowRecordOfAnotherFolder();
    return kLeftOver;
  }
  // Asked before the program goes: the link may name it by its short form,
  // which only an existing file has.
  const bool shortcutIsOurs = ShortcutIsOurs(*record, productFolder, place);
  // A killed installation's journal names what it made here too; what of
  // that cannot be removed stays in the record written below.
  const PendingJournal journal(productFolder);
  const RemovalOutcome removal = RemoveRecordedFiles(
      PlanRemoval(journal.AddedTo(*record), productFolder, place), productFolder);
  journal.Remove();
  std::vector<AnsiText> leftOver = removal.notRemoved;
  if (shortcutIsOurs && !DeleteDesktopShortcut(kProductShortcutName))
    leftOver.push_back(ShortcutFilePath(GetSpecialFolderText(), kProductShortcutName));
  if (leftOver.empty() && HandOverToFinishingCopy(productFolder, removal.finishing)) {
    if (!silent)
      ShowUninstalled();
    return kUninstalled;
  }
  if (leftOver.empty())
    leftOver.push_back(UninstallerPath(productFolder));
  // The record now lists only what is left, as the record of this folder: a
  // second run, once the files are free, removes the rest. If it cannot be
  // rewritten, the old one still names everything, and what is gone already
  // counts as removed.
  InstallationRecord left = removal.left;
  left.place = RecordedPlaceOf(productFolder);
  WriteRecordFile(recordPath, left);
  if (!silent)
    ShowLeftOver(leftOver);
  return kLeftOver;
}

}  // namespace

std::int32_t UninstallerMain() {
  const UninstallerOptions options = ParseUninstallerCommandLine(GetCommandLineW());
  LeaveStartingFolder();
  if (!options.finishHandles.empty()) {
    FinishAfterOriginal(options.finishHandles);
    return kUninstalled;
  }
  const AnsiText productFolder = OwnFolder();
  if (productFolder.empty())
    return kLeftOver;
  return Uninstall(productFolder, options.silent);
}
