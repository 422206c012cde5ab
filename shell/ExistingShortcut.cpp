/*
 * Deletes the file at a GBK path, and does nothing when the path fails the exact conversion.
 */
#include "shell/ExistingShortcut.h"

#include <windows.h>

#include <string>

#include "text/TextConversion.h"

void RemoveExistingShortcut(const AnsiText& filePath) {
  std::wstring widePath;
  if (!GbkToWideExact(filePath, widePath))
    return;
  if (GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES)
    DeleteFileW(widePath.c_str());
}
