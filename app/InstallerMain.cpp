#include "app/InstallerMain.h"

#include <iterator>

#include "app/InstallerDefinition.h"
#include "app/InstallerIdentifiers.h"
#include "protocol/ZipKind.h"
#include "runtime/FormRuntime.h"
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

std::int32_t InstallerMain() {
  StartInstallerRuntime();
  LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
  RunMessageLoop();
  ShutDownRuntime();
  return 0;
}
