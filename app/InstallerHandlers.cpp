#include "app/InstallerHandlers.h"

#include "app/InstallerIdentifiers.h"
#include "runtime/ControlProperties.h"

void OnInstallClicked() {}

void OnExtractionProgress(std::int32_t percentage) {
  WriteIntegerProperty(kInstallerWindowId, kProgressBarId, kBarPositionProperty, percentage);
  if (percentage == 100) {
    WriteIntegerProperty(kInstallerWindowId, kPageContainerId, kCurrentPageProperty, kFinishedPage);
  }
}

void OnBrowseClicked() {}

void OnFinishClicked() {}
