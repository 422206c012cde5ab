#pragma once
// A component kind for tests: it records what the host hands it (the host
// routine, the fourteen creation values, the interface calls, the argument
// cells of its operation) and makes a plain hidden child window.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/HostProtocol.h"

inline constexpr std::uint32_t kTestReferenceTypeWord = 0x00020001;

struct TestComponentLog {
  HostNotifyRoutine host = nullptr;        // from libraryNotify code 1
  std::vector<std::int32_t> libraryCodes;  // every libraryNotify code, in order
  std::uint32_t creationValues[14] = {};   // the last interface-1 call
  int creations = 0;
  std::vector<std::int32_t> interfaceCalls;  // 4, 5, 6 as they come
  std::uint32_t placedObject = 0;            // interface 5's argument
  // The operation's last call.
  std::int32_t argumentCount = -1;
  std::vector<ArgumentCell> cells;
  std::vector<std::string> texts;  // the text cells' texts (cell 1 on)
  int destroyedNotices = 0;        // ControlDestroyed sent
};

TestComponentLog& TestLog();

// The kind, named kindName (GBK); its one operation records the cells and
// writes 77 into the result cell.
ComponentKind MakeTestComponentKind(const char* kindName);
