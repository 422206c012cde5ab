#pragma once
// How many processors the work of this process can spread over.

// The processors this process may run on (the bits of its affinity mask);
// the system's count when the mask cannot be read.
unsigned ProcessorCountOfProcess();
