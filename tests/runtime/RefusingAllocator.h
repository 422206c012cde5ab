#pragma once
// The test executable's own global operator new, which behaves as the
// library's until refusals are switched on: from then on every allocation
// fails, and, as the library's operator new does, it calls the installed
// new-handler until one succeeds or the handler ends the program.

void RefuseAllAllocations();
