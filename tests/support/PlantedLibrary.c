/* A library planted beside the installer under the name of a system library
 * that the installer's process loads by name. It does nothing but leave a
 * trace: on being mapped into a process it creates "<its own path>.loaded",
 * so a copy named comctl32.dll leaves comctl32.dll.loaded. Then it refuses
 * to stay (its entry answers FALSE): a LoadLibrary of it fails, and the
 * system component that asked goes on without it, while a load-time import
 * of it ends the process at its start, where calling into a library that
 * exports nothing would crash it later. Built without the C runtime: the
 * entry is the loader's own call. */
#include <windows.h>

BOOL WINAPI PlantedLibraryEntry(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t marker[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(module, marker, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      lstrcpyW(marker + length, L".loaded");
      const HANDLE file =
          CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
      if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    }
  }
  return reason != DLL_PROCESS_ATTACH;
}
