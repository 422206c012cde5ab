/*
 * Works out a shortcut's property values from the caller's texts without touching the disk.
 * PlanShortcut derives the working directory first, because a target without one yields no plan.
 */
#include "shell/ShortcutPlan.h"

#include <vector>

#include "text/PathText.h"

AnsiText ShortcutFilePath(const AnsiText& desktopDirectory, const AnsiText& name) {
  AnsiText fileName = name;
  // "D:\a\Tool.exe" is cut to "Tool" and becomes "Tool.lnk", while "My.LNK" stays as it is.
  if (ContainsText(fileName, "\\", false)) {
    fileName = FileNameOf(fileName, false);
  }
  if (!ContainsText(fileName, ".lnk", true)) {
    fileName += ".lnk";
  }
  return desktopDirectory + fileName;
}

std::optional<AnsiText> WorkingDirectoryOf(const AnsiText& target) {
  const std::vector<AnsiText> segments = SplitPathSegments(target);
  if (segments.size() < 2) {
    return std::nullopt;
  }
  AnsiText folder;
  // The last segment is the file itself: "D:\Soft\App.exe" gives "D:\Soft\".
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    folder += segments[i];
    folder += '\\';
  }
  return folder;
}

AnsiText IconLocationFor(const AnsiText& target, const std::optional<AnsiText>& iconLocation) {
  if (iconLocation) {
    return *iconLocation;
  }
  if (ExtensionOf(target).empty()) {
    return "SHELL32.dll,4";
  }
  // The shell link writer splits at the last comma, so a comma inside the target's own path does
  // no harm.
  return target + ",0";
}

std::optional<ShortcutPlan> PlanShortcut(const AnsiText& desktopDirectory, const AnsiText& name,
                                         const AnsiText& target, const AnsiText& arguments,
                                         const std::optional<AnsiText>& iconLocation,
                                         std::int32_t windowStyle, const AnsiText& description,
                                         const AnsiText& hotkey) {
  std::optional<AnsiText> workingDirectory = WorkingDirectoryOf(target);
  if (!workingDirectory) {
    return std::nullopt;
  }
  // The values are matched by position: description comes before arguments here, the reverse of
  // the parameter order, and a swap would still compile.
  return ShortcutPlan{ShortcutFilePath(desktopDirectory, name),
                      target,
                      *workingDirectory,
                      IconLocationFor(target, iconLocation),
                      windowStyle,
                      description,
                      arguments,
                      hotkey};
}
