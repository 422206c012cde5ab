#pragma once
// The handlers the installer window binds to its controls' events. They run
// on the GUI thread, one at a time, and reach the controls only through
// property reads and writes.

#include <cstdint>

void OnInstallClicked();
void OnExtractionProgress(std::int32_t percentage);
void OnBrowseClicked();
void OnFinishClicked();
