/*
 * Drives the ZIP component without a form: Open registers the host routine and creates the
 * windows, Extract calls the component's first operation, and the component calls back into
 * HostRoutine. That routine is static, so it reaches its session through the one `activeSession`
 * pointer. Open must succeed before Extract is called. Pointers travel as 32-bit values, which
 * ties this code to a 32-bit build.
 */
#include "tools/unpack/ComponentSession.h"

#include "protocol/HostProtocol.h"
#include "protocol/ZipKind.h"
#include "zipcomponent/ZipComponent.h"

namespace {

constexpr std::uint32_t kSessionWindowId = 1;
constexpr std::uint32_t kSessionControlId = 1;
constexpr char kParentClassName[] = "NorvaneUnpackHost";

ComponentSession* activeSession = nullptr;

// A class name can be registered only once per module, so a later session in the process reuses
// the existing class.
bool EnsureParentClass(HINSTANCE module) {
  WNDCLASSA windowClass{};
  if (GetClassInfoA(module, kParentClassName, &windowClass)) {
    return true;
  }
  windowClass.lpfnWndProc = &DefWindowProcA;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kParentClassName;
  return RegisterClassA(&windowClass) != 0;
}

}  // namespace

ComponentSession::ComponentSession(ProgressSink sink, void* context)
    : sink(sink), context(context) {}

ComponentSession::~ComponentSession() {
  // Destroying the parent also destroys the component's window under it. `activeSession` is
  // cleared afterwards, so that a call to HostRoutine during the destruction still finds this
  // session.
  if (parent != nullptr) {
    DestroyWindow(parent);
  }
  if (activeSession == this) {
    activeSession = nullptr;
  }
}

bool ComponentSession::Open() {
  const ComponentKind& kind = ZipComponentKind();
  // Set before the component learns of the host routine, since HostRoutine answers 0 to everything
  // while there is no active session.
  activeSession = this;
  kind.libraryNotify(kLibraryNotifyHostRoutine,
                     reinterpret_cast<std::uint32_t>(&ComponentSession::HostRoutine), 0);
  HINSTANCE module = GetModuleHandleA(nullptr);
  if (!EnsureParentClass(module)) {
    return false;
  }
  parent = CreateWindowExA(0, kParentClassName, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           module, nullptr);
  if (parent == nullptr) {
    return false;
  }
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(
      kind.getInterface(kCreateComponentWindowInterface));
  if (create == nullptr) {
    return false;
  }
  componentObject = create(0, 0, 0, reinterpret_cast<std::uint32_t>(parent), 0, 0, 0, 0, 0, 0,
                           kSessionWindowId, kSessionControlId, 0, 0);
  return componentObject != nullptr;
}

std::int32_t ComponentSession::Extract(const char* archivePath, const char* destination) {
  // The first cell names the component by its window and control ids, not by pointer; HostRoutine
  // maps the same pair back to the object. The text cells hold the callers' pointers, so both
  // strings must outlive the call.
  ArgumentCell result{};
  const ArgumentCell cells[3] = {
      {{kSessionWindowId, kSessionControlId}, kZipComponentReferenceTypeWord},
      {{reinterpret_cast<std::uint32_t>(archivePath), 0}, kTextTypeWord},
      {{reinterpret_cast<std::uint32_t>(destination), 0}, kTextTypeWord},
  };
  ZipComponentKind().operations[0].routine(&result, 3, cells);
  return static_cast<std::int32_t>(result.value[0]);
}

std::int32_t __stdcall ComponentSession::HostRoutine(std::int32_t code, std::uint32_t firstValue,
                                                     std::uint32_t secondValue) {
  ComponentSession* session = activeSession;
  if (session == nullptr) {
    return 0;
  }
  switch (code) {
    case kFindControlObject:
      // Until `create` has returned and Open has stored the object, this lookup answers 0 even for
      // the right ids.
      if (firstValue == kSessionWindowId && secondValue == kSessionControlId &&
          session->componentObject != nullptr) {
        return static_cast<std::int32_t>(
            reinterpret_cast<std::uintptr_t>(session->componentObject));
      }
      return 0;
    case kRaiseControlEvent: {
      // The one bound handler: it takes the percentage and gives no value.
      const auto* record = reinterpret_cast<const ControlEventRecord*>(firstValue);
      if (session->sink != nullptr) {
        session->sink(record->argumentValues[0], session->context);
      }
      return 1;
    }
    case kControlDestroyed:
      // Forgets the object so that later lookups cannot hand out a destroyed one.
      session->componentObject = nullptr;
      return 0;
    default:
      return 0;
  }
}
