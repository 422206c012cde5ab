#include "uninstaller/UninstallerMain.h"

#include <windows.h>

#include <string>

#include "installation/ProductFiles.h"
#include "installation/RecordFile.h"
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
  // Asked before the program goes: the link may name it by its short form,
  // which only an existing file has.
  const bool shortcutIsOurs =
      DesktopShortcutNames(kProductShortcutName, ProductProgramPath(productFolder));
  const InstallationRecord left = RemoveRecordedFiles(*record, productFolder);
  std::vector<AnsiText> leftOver;
  for (const RecordedFile& file : left.files)
    leftOver.push_back(file.path);
  leftOver.insert(leftOver.end(), left.leftovers.begin(), left.leftovers.end());
  if (shortcutIsOurs && !DeleteDesktopShortcut(kProductShortcutName))
    leftOver.push_back(ShortcutFilePath(GetSpecialFolderText(), kProductShortcutName));
  // The record now lists only what is left: a second run, once the files
  // are free, removes the rest. If it cannot be rewritten, the old one still
  // names everything, and what is gone already counts as removed.
  WriteRecordFile(recordPath, left);
  if (leftOver.empty() && !HandOverToFinishingCopy(productFolder))
    leftOver.push_back(UninstallerPath(productFolder));
  if (!leftOver.empty()) {
    if (!silent)
      ShowLeftOver(leftOver);
    return kLeftOver;
  }
  if (!silent)
    ShowUninstalled();
  return kUninstalled;
}

}  // namespace

std::int32_t UninstallerMain() {
  const UninstallerOptions options = ParseUninstallerCommandLine(GetCommandLineW());
  LeaveStartingFolder();
  if (options.originalProcess) {
    AnsiText productFolder;
    if (!WideToGbkExact(options.productFolder, productFolder) || productFolder.empty())
      return kLeftOver;
    FinishAfterOriginal(reinterpret_cast<HANDLE>(*options.originalProcess), productFolder);
    return kUninstalled;
  }
  const AnsiText productFolder = OwnFolder();
  if (productFolder.empty())
    return kLeftOver;
  return Uninstall(productFolder, options.silent);
}
