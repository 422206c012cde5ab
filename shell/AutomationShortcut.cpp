#include "shell/AutomationShortcut.h"

#include "shell/AutomationCalls.h"
#include "shell/ExistingShortcut.h"
#include "shell/ShortcutTarget.h"
#include "text/TextConversion.h"

namespace {

// Texts cross the automation bridge as strings converted from code page 936.
OwnedVariant TextValue(const AnsiText& text) {
  return OwnedVariant::FromText(GbkToWideString(text));
}

struct PropertyWrite {
  const wchar_t* member;
  OwnedVariant value;
};

}  // namespace

std::optional<bool> WriteShortcutThroughAutomation(const ShortcutPlan& plan) {
  ComPtr<IDispatch> shell = CreateAutomationObject(L"WScript.Shell");
  if (!shell) {
    return std::nullopt;
  }
  // CreateShortcut loads a shortcut that already stands at the path, and
  // whatever of it the writes below do not set (its flags and extra data)
  // would survive into the new one: the old file goes first, now that a
  // writer is certain.
  RemoveExistingShortcut(plan.filePath);
  OwnedVariant path = TextValue(plan.filePath);
  OwnedVariant answer;
  CallMethod(shell.Get(), L"CreateShortcut", path, answer);
  ComPtr<IDispatch> shortcut = DispatchOf(answer);
  answer.Clear();
  shell.Reset();
  if (!shortcut) {
    return false;
  }
  OwnedVariant target = OwnedVariant::FromText(ShellTargetPath(plan.targetPath));
  if (FAILED(PutProperty(shortcut.Get(), L"TargetPath", target))) {
    return true;
  }
  PropertyWrite writes[] = {
      {L"WorkingDirectory", TextValue(plan.workingDirectory)},
      {L"IconLocation", TextValue(plan.iconLocation)},
      {L"WindowStyle", OwnedVariant::FromInteger(plan.windowStyle)},
      {L"Description", TextValue(plan.description)},
      {L"Arguments", TextValue(plan.arguments)},
      {L"Hotkey", TextValue(plan.hotkey)},
  };
  for (PropertyWrite& write : writes) {
    PutProperty(shortcut.Get(), write.member, write.value);
  }
  CallMethod(shortcut.Get(), L"Save");
  return true;
}
