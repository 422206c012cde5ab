#include "app/ScopeGate.h"

#include <windows.h>

#include "installation/ExitCodes.h"
#include "installation/RefusalTexts.h"
#include "installation/RunLog.h"
#include "text/SwitchLine.h"
#include "text/TextConversion.h"
#include "win/ElevatedRelaunch.h"

std::int32_t RefuseScope(ScopeRefusal refusal, RunLog& log) {
  if (refusal == ScopeRefusal::kNeedsAdministrator) {
    log.Line(
        "scope: machine (/ALLUSERS): refused: not an administrator; nothing written (run it "
        "elevated)");
    return kSetupElevationRequired;
  }
  log.Line(
      "scope: user: refused: this account has no user profile of its own (the system account); "
      "nothing written (install for every user with /ALLUSERS)");
  return kSetupSystemNotSupported;
}

std::optional<std::int32_t> RunAsAdministrator() {
  if (ElevationWasAsked())
    return std::nullopt;
  const std::optional<std::uint32_t> code = RunElevatedCopy(SwitchesOf(GetCommandLineW()));
  if (!code)
    return std::nullopt;
  return static_cast<std::int32_t>(*code);
}

void ShowNeedsAdministrator() {
  MessageBoxW(nullptr, GbkToWideString(kInstallNeedsAdministratorText).c_str(),
              GbkToWideString(kInformationCaption).c_str(), MB_ICONERROR | MB_OK);
}
