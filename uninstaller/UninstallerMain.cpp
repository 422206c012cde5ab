#include "uninstaller/UninstallerMain.h"

#include <windows.h>

#include <string>

#include "installation/ExitCodes.h"
#include "installation/InstallationLock.h"
#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
#include "installation/RecordPlace.h"
#include "installation/RunLog.h"
#include "installation/RunningProgram.h"
#include "installation/ScopeAccount.h"
#include "installation/UninstallerCopies.h"
#include "shell/ShellFolders.h"
#include "shell/ShortcutPlan.h"
#include "shell/ShortcutRemoval.h"
#include "text/SwitchLine.h"
#include "text/TextConversion.h"
#include "uninstaller/LeftoverFinishing.h"
#include "uninstaller/PendingJournal.h"
#include "uninstaller/RecordedRemoval.h"
#include "uninstaller/RemovalPlan.h"
#include "uninstaller/SelfRemoval.h"
#include "uninstaller/UninstallerBoxes.h"
#include "uninstaller/UninstallerCommandLine.h"
#include "uninstaller/UninstallerLog.h"
#include "win/ElevatedRelaunch.h"
#include "win/FileCalls.h"
#include "win/SessionEndGuard.h"

namespace {

// "正在卸载 Norvane" (uninstalling Norvane): why the session's end waits.
constexpr wchar_t kUninstallingReason[] = L"\x6B63\x5728\x5378\x8F7D Norvane";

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
  return GbkToWideExact(path, wide) && PathIsMissing(wide);
}

// The desktop shortcut (on the desktop of the record's scope) is this
// installation's when it names its Norvane.exe: here, at the recorded place
// when that names this folder in another spelling, or at the place the
// folder was moved from, unless a program stands there again (another
// installation's).
bool ShortcutIsOurs(const InstallationRecord& record, const AnsiText& productFolder,
                    RecordPlace place) {
  const std::int32_t desktop = DesktopFolderCsidl(record.scope);
  if (DesktopShortcutNames(kProductShortcutName, ProductProgramPath(productFolder), desktop))
    return true;
  if (!record.place)
    return false;
  const AnsiText recorded = ProductProgramPath(record.place->productFolder + "\\");
  if (place == RecordPlace::kMovedHere && !NoLongerExists(recorded))
    return false;
  return DesktopShortcutNames(kProductShortcutName, recorded, desktop);
}

// What a removal came to, and so which box the user sees.
enum class Removal {
  kDone,
  kAnotherRuns,            // another installation or uninstallation holds the lock
  kProductRuns,            // the product's Norvane.exe runs: nothing removed
  kRecordUnreadable,       // nothing removed
  kRecordOfAnotherFolder,  // nothing removed
  kLeftOver,               // something stays: the entry and a record of it kept
};

// Holding the installation lock of the installation's scope (the record
// says which; the current user's when it cannot be read), and only while
// the product's program does not run: removes what the record lists, the
// shortcut and the entry, and hands over to the finishing copy. What could
// not be removed goes into leftOver. The lock goes when this returns,
// before any box shows.
Removal RemoveInstallation(const AnsiText& productFolder, InstallationScope scope,
                           std::vector<AnsiText>& leftOver, RunLog& log) {
  const InstallationLock lock = InstallationLock::TryAcquire(scope);
  if (!lock) {
    LogLockHeldElsewhere(log);
    return Removal::kAnotherRuns;
  }
  if (ProgramIsRunning(ProductProgramPath(productFolder))) {
    LogProductRunning(log, ProductProgramPath(productFolder));
    return Removal::kProductRuns;
  }
  const AnsiText recordPath = RecordPath(productFolder);
  const std::optional<InstallationRecord> record = ReadRecordFile(recordPath);
  LogRecord(log, recordPath, record);
  if (!record)
    return Removal::kRecordUnreadable;
  const RecordPlace place = JudgeRecordPlace(*record, productFolder);
  if (place == RecordPlace::kElsewhere) {
    LogRecordOfAnotherFolder(log);
    return Removal::kRecordOfAnotherFolder;
  }
  // Read again under the lock: the scope the record says now is the one
  // removed.
  if (record->scope != scope)
    return Removal::kRecordUnreadable;
  // The removal must not be cut off half-way by the session's end; the box
  // that says how it ended comes after it, when the guard has gone.
  const SessionEndGuard guard(kUninstallingReason);
  // Asked before the program goes: the link may name it by its short form,
  // which only an existing file has.
  const bool shortcutIsOurs = ShortcutIsOurs(*record, productFolder, place);
  // A killed installation's journal names what it made here too; what of
  // that cannot be removed stays in the record written below.
  const PendingJournal journal(productFolder, scope);
  const InstallationRecord recorded = journal.AddedTo(*record);
  const RemovalOutcome removal =
      RemoveRecordedFiles(PlanRemoval(recorded, productFolder, place), productFolder);
  journal.Remove();
  LogPendingJournal(log, journal.Path(), journal.Readable());
  LogRemoval(log, recorded, removal);
  LogGivenBack(log, GbkToWideString(productFolder), removal.givenBack);
  leftOver = removal.notRemoved;
  const std::int32_t desktop = DesktopFolderCsidl(scope);
  const bool shortcutRemoved =
      shortcutIsOurs && DeleteDesktopShortcut(kProductShortcutName, desktop);
  LogShortcutRemoval(log, scope, shortcutIsOurs, shortcutRemoved);
  if (shortcutIsOurs && !shortcutRemoved)
    leftOver.push_back(ShortcutFilePath(GetSpecialFolderText(0, desktop), kProductShortcutName));
  if (leftOver.empty()) {
    AppsEntryRemoval entries;
    const bool handedOver =
        HandOverToFinishingCopy(productFolder, scope, removal.finishing, entries);
    if (handedOver)
      LogAppsEntries(log, entries);
    LogHandOver(log, handedOver);
    if (handedOver)
      return Removal::kDone;
    leftOver.push_back(UninstallerPath(productFolder));
  }
  // The record now lists only what is left, as the record of this folder: a
  // second run, once the files are free, removes the rest. If it cannot be
  // rewritten, the old one still names everything, and what is gone already
  // counts as removed.
  InstallationRecord left = removal.left;
  left.place = RecordedPlaceOf(productFolder);
  left.scope = scope;
  WriteRecordFile(recordPath, left);
  return Removal::kLeftOver;
}

// The scope the record beside the uninstaller names; the current user's
// when it cannot be read (RemoveInstallation then reads it again and
// stops).
InstallationScope RecordedScope(const AnsiText& productFolder) {
  const std::optional<InstallationRecord> record = ReadRecordFile(RecordPath(productFolder));
  return record ? record->scope : InstallationScope::kUser;
}

std::int32_t Uninstall(const AnsiText& productFolder, bool silent, RunLog& log) {
  LogProductFolder(log, productFolder);
  const InstallationScope scope = RecordedScope(productFolder);
  // Every user's installation is removed by an administrator only. Through
  // the boxes the uninstaller asks for one as the installer does: itself
  // again through "runas", whose code it ends with; an elevated copy that
  // still is none, or an elevation declined, says so in a box.
  if (scope == InstallationScope::kMachine && !AccountIsAdministrator()) {
    if (!silent && !ElevationWasAsked()) {
      if (const std::optional<std::uint32_t> code = RunElevatedCopy(SwitchesOf(GetCommandLineW())))
        return static_cast<std::int32_t>(*code);
    }
    log.Line("scope: machine: refused: not an administrator; nothing removed (run it elevated)");
    if (!silent)
      ShowNeedsAdministrator();
    return kUninstallElevationRequired;
  }
  RemoveStaleUninstallerCopies();
  const bool confirmed = silent || AskToUninstall();
  LogQuestion(log, !silent, confirmed);
  if (!confirmed)
    return kUninstallCancelled;
  std::vector<AnsiText> leftOver;
  switch (RemoveInstallation(productFolder, scope, leftOver, log)) {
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
    case Removal::kRecordOfAnotherFolder:
      if (!silent)
        ShowRecordOfAnotherFolder();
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
  // Created before the starting folder is left, so that a relative path
  // names a file there; a log asked for but not to be had ends the run
  // before anything is removed or shown.
  RunLog log;
  if (options.logPath && !log.Create(*options.logPath))
    return kUninstallBadCommandLine;
  LeaveStartingFolder();
  if (!options.finishHandles.empty()) {
    FinishAfterOriginal(options.finishHandles);
    return kUninstallDone;
  }
  if (options.finishLeftovers) {
    WriteRunStart(log, "Norvane Uninstall");
    const std::int32_t exitCode = FinishLeftovers(OwnFolder(), log);
    WriteRunEnd(log, exitCode);
    return exitCode;
  }
  WriteRunStart(log, "Norvane Uninstall");
  const AnsiText productFolder = OwnFolder();
  if (productFolder.empty()) {
    log.Line("product folder: the uninstaller's own path is not a GBK path");
    WriteRunEnd(log, kUninstallFailed);
    return kUninstallFailed;
  }
  const std::int32_t exitCode = Uninstall(productFolder, options.silent, log);
  WriteRunEnd(log, exitCode);
  return exitCode;
}
