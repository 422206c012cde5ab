#pragma once
// A host for the component tests: one notification routine that records
// what the component tells it and answers as the test sets it up.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/HostProtocol.h"
#include "tests/support/FileTree.h"

struct FakeHost {
  // FindControlObject answers this object for (windowId, controlId) of
  // knownWindowId/knownControlId, else 0.
  std::uint32_t knownWindowId = 0;
  std::uint32_t knownControlId = 0;
  void* controlObject = nullptr;
  // RaiseControlEvent: with no handler bound the host answers 0 and leaves
  // the record alone; else it calls the handler with the record (which it
  // may change, as a host stores a handler's value) and answers `answer`.
  std::function<void(ControlEventRecord&)> handler{};
  std::int32_t answer = 1;

  std::vector<ControlEventRecord> events{};  // the records as the component filled them
  std::vector<std::pair<std::uint32_t, std::uint32_t>> destroyed{};  // ControlDestroyed values
  std::vector<std::pair<std::uint32_t, std::uint32_t>> lookups{};    // FindControlObject values
  std::vector<std::int32_t> unknownCodes{};

  std::vector<std::int32_t> Percentages() const;
  void Clear();
};

// The one host of the test process; FakeHostRoutine reports to it.
FakeHost& TheFakeHost();
std::int32_t __stdcall FakeHostRoutine(std::int32_t code, std::uint32_t firstValue,
                                       std::uint32_t secondValue);

// A top-level window that is never shown, as a parent for component windows.
HWND CreateHiddenParent();

// Cells as a host builds them for ExtractArchive: the control reference and
// two text addresses (null for an absent argument).
struct ExtractCall {
  ArgumentCell result{};
  ArgumentCell cells[3]{};
  ExtractCall(std::uint32_t windowId, std::uint32_t controlId, const char* archivePath,
              const char* destination);
  std::int32_t Run();  // calls the kind's operation; answers the result word
};
