#pragma once
// Where the process looks for the libraries it loads. A program is often
// started from a folder that others write (a browser's downloads): a
// library planted there under the name of one the process loads by name
// would run inside it. Load-time imports are limited to the libraries that
// Windows always maps from its own folder (the KnownDLLs); everything else
// is loaded from the system folder explicitly, and every load by name after
// the start-up searches the system folder only.

#include <windows.h>

#include "win/LoadedLibrary.h"

// What RestrictLibrarySearch achieved.
enum class LibrarySearch {
  // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32): every later load
  // by name, the program's own and those the system makes on its behalf
  // (themes, the folder picker's shell extensions, the shortcut objects),
  // and their dependencies, search the system folder only.
  kSystemFolderOnly,
  // Windows Vista, and 7 without update KB2533623, have no
  // SetDefaultDllDirectories: SetDllDirectoryW(L"") only takes the current
  // directory out of the search. The application's folder stays first in it
  // there; LoadSystemLibrary still loads by the system folder's full path.
  kCurrentDirectoryRemoved,
  // Neither call took; the search is the system's default.
  kUnchanged,
};

// The first call of every program that ships, made from its entry point
// before the C runtime's start-up and any static constructor (see
// ProcessEntry.cpp). Uses nothing but kernel32.
LibrarySearch RestrictLibrarySearch();

// The library fileName (a bare file name such as L"comctl32.dll") from the
// system folder and nowhere else: LOAD_LIBRARY_SEARCH_SYSTEM32, or where the
// system refuses that flag, the full path under GetSystemDirectoryW. Empty
// when it cannot be loaded from there.
LoadedLibrary LoadSystemLibrary(const wchar_t* fileName);
