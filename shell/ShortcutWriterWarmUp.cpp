#include "shell/ShortcutWriterWarmUp.h"

#include <optional>

#include "shell/AutomationCalls.h"
#include "shell/ShortcutPlan.h"
#include "text/TextConversion.h"

ShortcutWriterWarmUp::ShortcutWriterWarmUp(const AnsiText& name, const AnsiText& target,
                                           std::int32_t desktopCsidl)
    : name(name),
      target(target),
      desktopCsidl(desktopCsidl),
      release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (release)
    thread.Start(&ShortcutWriterWarmUp::Run, this);
}

ShortcutWriterWarmUp::~ShortcutWriterWarmUp() {
  if (release)
    SetEvent(release.Get());
  thread.Join();
}

unsigned __stdcall ShortcutWriterWarmUp::Run(void* argument) {
  auto* warmUp = static_cast<ShortcutWriterWarmUp*>(argument);
  // The writer's own plan, and its calls up to the first property.
  const AnsiText desktop = GetSpecialFolderText(0, warmUp->desktopCsidl);
  const std::optional<ShortcutPlan> plan =
      desktop.empty()
          ? std::nullopt
          : PlanShortcut(desktop, warmUp->name, warmUp->target, {}, std::nullopt, 0, {}, {});
  // Declared before any object, so that CoUninitialize comes after the last
  // release.
  const ComInitialization com;
  // Only a server loaded into this process is readied: one of its own
  // (a surrogate process) would be started for nothing.
  ComPtr<IDispatch> shell = CreateAutomationObject(L"WScript.Shell", CLSCTX_INPROC_SERVER);
  ComPtr<IDispatch> shortcut;
  if (shell && plan) {
    OwnedVariant path = OwnedVariant::FromText(GbkToWideString(plan->filePath));
    OwnedVariant answer;
    CallMethod(shell.Get(), L"CreateShortcut", path, answer);
    shortcut = DispatchOf(answer);
    DISPID id = DISPID_UNKNOWN;
    LookUpMember(shortcut.Get(), L"TargetPath", id);
  }
  WaitForSingleObject(warmUp->release.Get(), INFINITE);
  return 0;
}
