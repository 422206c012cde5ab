#include "shell/ExistingShortcut.h"

#include <windows.h>

#include <string>

#include "text/TextConversion.h"
#include "win/FileCalls.h"

void RemoveExistingShortcut(const AnsiText& filePath) {
  std::wstring widePath;
  if (!GbkToWideExact(filePath, widePath))
    return;
  if (PathExists(widePath))
    DeleteFileW(widePath.c_str());
}
