#include "app/InstallerMain.h"

#include <iterator>
#include <optional>

#include <windows.h>

#include "app/unattended/DefaultInstallationDirectory.h"
#include "app/InstallerCommandLine.h"
#include "app/window/InstallerDefinition.h"
#include "app/window/InstallerIdentifiers.h"
#include "app/steps/InstallationDirectory.h"
#include "app/steps/InstallerLog.h"
#include "app/InstallerScope.h"
#include "app/RepairChoice.h"
#include "app/ScopeGate.h"
#include "app/SessionEndReason.h"
#include "app/unattended/UnattendedInstall.h"
#include "app/UsageBox.h"
#include "installation/ExitCodes.h"
#include "installation/UninstallerCopies.h"
#include "protocol/ZipKind.h"
#include "shell/ShortcutWriterWarmUp.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "text/TextConversion.h"
#include "win/ElevatedRelaunch.h"
#include "win/SessionEndGuard.h"
#include "win/StepTrace.h"
#include "zipcomponent/ZipComponent.h"

void StartInstallerRuntime() {
  const WindowDefinition* windows[] = {&InstallerWindowDefinition()};
  const RegisteredComponentKind components[] = {
      {&ZipComponentKind(), kZipComponentReferenceTypeWord}};
  RuntimeSetup setup{};
  setup.windows = windows;
  setup.windowCount = static_cast<std::int32_t>(std::size(windows));
  setup.components = components;
  setup.componentCount = static_cast<std::int32_t>(std::size(components));
  InitializeRuntime(setup);
}

namespace {

// The /S run, its outcome the exit code.
std::int32_t RunSilently(const InstallerOptions& options, RunLog& log) {
  // The run shows no window of its own: the runtime starts without its
  // window machinery (OLE, the common controls, its classes and hidden
  // window), none of which the run uses.
  // A directory GBK cannot hold would be installed into a look-alike (or
  // fail half-way): nothing at all is done. Without /D= the run follows
  // the scope's earlier installation, or takes the scope's default. No
  // window looks at this thread's queue while it installs: the session's
  // end is refused from a thread of its own, whose window is made while
  // the archive copy and the journal are written and stands before the
  // first change in the directory.
  InitializeWindowlessRuntime();
  MarkStep("the windowless runtime");
  std::int32_t exitCode = kSetupBadCommandLine;
  if (!options.directoryInGbk) {
    log.Line("directory: " + Utf8OfGbk(options.directory) + ": not a GBK path");
  } else {
    const AnsiText directory = options.hasDirectory ? DirectoryOfNamedLocation(options.directory)
                                                    : DefaultInstallationDirectory();
    SessionEndGuard guard(GbkToWideString(kInstallingReason).c_str(),
                          SessionEndGuard::Start::kInBackground);
    std::optional<ShortcutWriterWarmUp> shortcutWarmUp;
    exitCode =
        RunUnattendedInstall(directory, InstallerUnattendedSteps(guard, shortcutWarmUp), log);
  }
  MarkStep("the session end guard ended");
  ShutDownRuntime();
  MarkStep("the runtime shut down");
  WriteRunEnd(log, exitCode);
  return exitCode;
}

// The window's run, until the window is closed or the finish button ends
// the program.
std::int32_t RunWithWindow(const InstallerOptions& options, RunLog& log) {
  StartInstallerRuntime();
  const HWND window = LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
  if (window != nullptr && options.hasDirectory)
    WriteTextProperty(kInstallerWindowId, kPathEditId, kEditTextProperty,
                      DirectoryOfNamedLocation(options.directory));
  RunMessageLoop();
  ShutDownRuntime();
  WriteRunEnd(log, 0);
  return 0;
}

}  // namespace

std::int32_t InstallerMain() {
  const InstallerOptions options = ParseInstallerCommandLine(GetCommandLineW());
  // A log asked for but not to be had: the run ends before anything is
  // written or shown, as for any other bad command line.
  RunLog& log = InstallerLog();
  if (options.logPath && !log.Create(*options.logPath))
    return kSetupBadCommandLine;
  WriteRunStart(log, "Norvane Setup");
  MarkStep("the command line and the log");
  // A faulty line ends the run before anything is written, with or without
  // /S: a tool learns from the code, the log says which word, and a person
  // who typed it (no /S) sees the usage box naming it rather than a window
  // that would go on as if the line were right. Asked for, the usage box
  // ends the run too, a success.
  if (options.fault != CommandLineFault::kNone) {
    log.Line(CommandLineFaultLine(options) + ", nothing written");
    if (!options.silent)
      ShowUsageBox(options);
    WriteRunEnd(log, kSetupBadCommandLine);
    return kSetupBadCommandLine;
  }
  if (options.help) {
    log.Line("command line: usage shown, nothing written");
    ShowUsageBox(options);
    WriteRunEnd(log, 0);
    return 0;
  }
  // The scope is settled before anything is written: a run that may not
  // install in it changes nothing.
  const InstallationScope scope = options.scope == InstallScope::kAllUsers
                                      ? InstallationScope::kMachine
                                      : InstallationScope::kUser;
  ChooseInstallerScope(scope);
  ChooseRepair(options.repair);
  if (const ScopeRefusal refusal = ScopeRefusalFor(scope); refusal != ScopeRefusal::kNone) {
    if (refusal == ScopeRefusal::kNeedsAdministrator && !options.silent) {
      // The elevated copy takes the same /LOG= and writes it anew.
      log.Line("scope: machine (/ALLUSERS): not an administrator: asking for one (runas)");
      log.Close();
      if (const std::optional<std::int32_t> code = RunAsAdministrator())
        return *code;
      const DWORD error = GetLastError();
      if (options.logPath && log.Create(*options.logPath))
        WriteRunStart(log, "Norvane Setup");
      log.Line(ElevationWasAsked()
                   ? std::string("elevation: this is the elevated run, and still no administrator")
                   : "elevation: not had: " + WindowsErrorText(error));
      const std::int32_t exitCode = RefuseScope(refusal, log);
      ShowNeedsAdministrator();
      WriteRunEnd(log, exitCode);
      return exitCode;
    }
    const std::int32_t exitCode = RefuseScope(refusal, log);
    WriteRunEnd(log, exitCode);
    return exitCode;
  }
  log.Line(std::string("scope: ") + ScopeName(scope));
  if (options.repair)
    log.Line("repair: every recorded file compared by its content");
  MarkStep("the scope");
  // An earlier uninstallation's finishing copy could not remove itself.
  RemoveStaleUninstallerCopies();
  MarkStep("stale uninstaller copies");
  if (options.silent)
    return RunSilently(options, log);
  return RunWithWindow(options, log);
}
