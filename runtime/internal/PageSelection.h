#pragma once
// The pages of a tab container and the progress bar's position, applied to
// the controls' windows. Internal to runtime/.

#include <cstdint>

#include "runtime/internal/RuntimeState.h"

// The page of a container's child, from the container's child list; -1 when
// the control is not listed.
std::int32_t PageOfChild(const ControlDefinition& container, std::uint32_t childId);

// Whether a control is shown by the current state: its visible flag, on its
// container's current page, never for a component.
bool ShouldShow(const LoadedWindow& window, const LoadedControl& control);

// Clamps the page, keeps it and walks the child list (see ControlProperties.h).
void SelectPage(LoadedWindow& window, LoadedControl& container, std::int32_t page);

// Clamps the position and shows it on the bar.
void SetBarPosition(LoadedControl& bar, std::int32_t position);
