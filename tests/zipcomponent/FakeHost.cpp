/*
 * Plays the host's side for the component tests. One routine receives the notifications, records
 * them in a single shared object and answers from the settings that the test put there. Look-ups
 * are matched against one known pair of ids, and events are recorded before the test's handler may
 * change them. ExtractCall builds the argument cells by hand and calls the operation through the
 * kind's table.
 */
#include "tests/zipcomponent/FakeHost.h"

#include "protocol/ZipKind.h"
#include "zipcomponent/ZipComponent.h"

std::vector<std::int32_t> FakeHost::Percentages() const {
  std::vector<std::int32_t> values;
  for (const ControlEventRecord& record : events) {
    values.push_back(record.argumentValues[0]);
  }
  return values;
}

// Assigning a fresh object resets the settings and the handler along with the records, so a test
// that clears midway must set the ids and the object again.
void FakeHost::Clear() {
  *this = FakeHost{};
}

FakeHost& TheFakeHost() {
  static FakeHost host;
  return host;
}

std::int32_t __stdcall FakeHostRoutine(std::int32_t code, std::uint32_t firstValue,
                                       std::uint32_t secondValue) {
  FakeHost& host = TheFakeHost();
  switch (code) {
    case kFindControlObject:
      host.lookups.emplace_back(firstValue, secondValue);
      if (firstValue == host.knownWindowId && secondValue == host.knownControlId) {
        // The pointer travels as a 32-bit number, so this works only in a 32-bit build.
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(host.controlObject));
      }
      return 0;
    case kRaiseControlEvent: {
      auto* record = reinterpret_cast<ControlEventRecord*>(firstValue);
      // Stores a copy taken before the handler runs, so the recorded event does not show a return
      // value that the handler sets.
      host.events.push_back(*record);
      if (!host.handler) {
        return 0;
      }
      // Copied: the handler may replace host.handler while it runs.
      auto handler = host.handler;
      handler(*record);
      return host.answer;
    }
    case kControlDestroyed:
      host.destroyed.emplace_back(firstValue, secondValue);
      return 0;
    default:
      host.unknownCodes.push_back(code);
      return 0;
  }
}

HWND CreateHiddenParent() {
  return CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

ExtractCall::ExtractCall(std::uint32_t windowId, std::uint32_t controlId, const char* archivePath,
                         const char* destination) {
  // Fills the result with a pattern, so that words the component leaves alone can be told from
  // those it writes.
  result.value[0] = 0xCCCCCCCC;
  result.value[1] = 0xCCCCCCCC;
  result.typeWord = 0xCCCCCCCC;
  cells[0] = {{windowId, controlId}, kZipComponentReferenceTypeWord};
  // Just the address is stored, so the caller's text has to outlive Run. A null pointer becomes 0,
  // an absent argument.
  cells[1] = {{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(archivePath)), 0},
              kTextTypeWord};
  cells[2] = {{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(destination)), 0},
              kTextTypeWord};
}

std::int32_t ExtractCall::Run() {
  const ComponentKind& kind = ZipComponentKind();
  // The argument count is 3 as a host passes it; the component does not read it.
  kind.operations[0].routine(&result, 3, cells);
  // Read as signed, so that 0xFFFFFFFF comes back as -1.
  return static_cast<std::int32_t>(result.value[0]);
}
