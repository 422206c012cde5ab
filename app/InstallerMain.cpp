#include "app/InstallerMain.h"

#include <iterator>

#include "app/InstallerDefinition.h"
#include "app/InstallerIdentifiers.h"
#include "runtime/FormRuntime.h"

std::int32_t InstallerMain() {
  const WindowDefinition* windows[] = {&InstallerWindowDefinition()};
  RuntimeSetup setup{};
  setup.windows = windows;
  setup.windowCount = static_cast<std::int32_t>(std::size(windows));
  InitializeRuntime(setup);
  LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
  RunMessageLoop();
  ShutDownRuntime();
  return 0;
}
