// The entry point of the Windows programs that ship (norvane_restricted_entry
// in win/CMakeLists.txt makes it theirs). The loader maps the load-time
// imports, runs their initialisation and TLS callbacks and then calls this,
// before mingw-w64's start-up routine: that start-up runs the C initialisers
// and every static constructor of the program and its static libraries, any
// of which might load a library by name. The search is narrowed first.
#include "win/LibrarySearch.h"
#include "win/StepTrace.h"

// mingw-w64's start-up routine for WIN32 programs: initialises the C
// runtime, runs the constructors, calls WinMain and exits with its result.
extern "C" int WinMainCRTStartup();

// Nothing here may depend on the C runtime, which is not started yet. The
// loader calls the entry with whatever stack alignment it has; the start-up
// routine expects the compiler's.
extern "C" __attribute__((force_align_arg_pointer)) int NorvaneWindowsEntry() {
  StartStepTrace();
  MarkStep("the loader: imports mapped and initialised");
  RestrictLibrarySearch();
  return WinMainCRTStartup();
}
