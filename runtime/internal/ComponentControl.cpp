/*
 * Builds a component control's window from routines that its kind hands out by interface number.
 * The definition's kind name selects a registered kind, the window is created at the pixel
 * rectangle for the window's DPI, and the object and its handle are recorded before the follow-up
 * routines run. A missing kind, creation routine or object ends in false; a kind that lacks a
 * follow-up routine just skips that step.
 */
#include "runtime/internal/ComponentControl.h"

#include <cstring>

#include "runtime/internal/DpiScale.h"

namespace {

const RegisteredComponentKind* FindKind(const char* kindName) {
  if (kindName == nullptr)
    return nullptr;
  // Names are compared byte for byte, case included, and the first match wins. The pointer
  // returned refers into Runtime().components and ends up in control.kind, so the registered
  // entries must stay where they are while controls use them.
  for (const RegisteredComponentKind& registered : Runtime().components) {
    if (registered.kind->kindName != nullptr &&
        std::strcmp(registered.kind->kindName, kindName) == 0) {
      return &registered;
    }
  }
  return nullptr;
}

}  // namespace

bool CreateComponentControl(LoadedWindow& window, LoadedControl& control, HWND parent,
                            DWORD style) {
  const ControlDefinition& definition = *control.definition;
  const RegisteredComponentKind* registered = FindKind(definition.componentKindName);
  if (registered == nullptr || registered->kind->getInterface == nullptr)
    return false;
  // Set before the window is made: after a failed creation kind is filled in, while
  // componentObject and handle are untouched.
  control.kind = registered;
  const ComponentKind& kind = *registered->kind;
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(
      kind.getInterface(kCreateComponentWindowInterface));
  if (create == nullptr)
    return false;
  const std::uint32_t windowId = window.definition->windowId;
  const PixelRectangle area = ControlPixels(definition, window.dpi);
  ComponentWindow* object =
      create(0, 0, style, reinterpret_cast<std::uint32_t>(parent), 0, 0,
             static_cast<std::uint32_t>(area.left), static_cast<std::uint32_t>(area.top),
             static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height),
             windowId, definition.id, 0, 0);
  if (object == nullptr)
    return false;
  control.componentObject = object;
  control.handle = object->handle;

  if (auto settings =
          reinterpret_cast<Interface4Routine>(kind.getInterface(kStoredSettingsInterface))) {
    std::uint32_t storedSize = 0;
    settings(windowId, definition.id, 0, &storedSize);
  }
  if (auto placed =
          reinterpret_cast<Interface5Routine>(kind.getInterface(kObjectPlacedInterface))) {
    placed(reinterpret_cast<std::uint32_t>(object));
  }
  if (auto built = reinterpret_cast<Interface6Routine>(kind.getInterface(kFormBuiltInterface))) {
    built(windowId, definition.id, 0);
  }
  return true;
}
