/*
 * Subclasses a control so that WM_GETOBJECT for its client object is answered by a wrapper named
 * after a label. NameByLabel swaps the window procedure and parks the former one in GWLP_USERDATA,
 * where NamedProcedure reads it back for every message. AnswerClientObject finds the label through
 * the loaded window's definition, wraps oleacc's standard object and turns the wrapper into an
 * LRESULT. Whenever one of these steps yields nothing, the message goes on to the former
 * procedure.
 */
#include "runtime/internal/AccessibleName.h"

#include <oleacc.h>

#include <new>
#include <utility>

#include "runtime/internal/LabelledAccessible.h"
#include "runtime/internal/RuntimeState.h"
#include "win/ComScopes.h"
#include "win/LibrarySearch.h"

namespace {

using CreateStdAccessibleObjectRoutine = HRESULT(WINAPI*)(HWND window, LONG objectId, REFIID iid,
                                                          void** object);
using LresultFromObjectRoutine = LRESULT(WINAPI*)(REFIID iid, WPARAM wParam, IUnknown* object);

struct AccessibilityRoutines {
  CreateStdAccessibleObjectRoutine createStandard = nullptr;
  LresultFromObjectRoutine resultFromObject = nullptr;
};

// oleacc's two routines, the library loaded at the first call; null
// routines when it cannot be had (it is tried again at the next question).
AccessibilityRoutines Accessibility() {
  LoadedLibrary& library = Runtime().accessibility;
  if (!library)
    library = LoadSystemLibrary(L"oleacc.dll");
  return {library.Find<CreateStdAccessibleObjectRoutine>("CreateStdAccessibleObject"),
          library.Find<LresultFromObjectRoutine>("LresultFromObject")};
}

// The search starts at the root ancestor, so a control nested in another child window still finds
// its loaded window. A nameLabelId of 0 means that the definition names no label.
HWND LabelOf(HWND control) {
  LoadedWindow* window = FindLoadedWindowByHandle(GetAncestor(control, GA_ROOT));
  if (window == nullptr)
    return nullptr;
  LoadedControl* named = FindControlByHandle(*window, control);
  if (named == nullptr || named->definition->nameLabelId == 0)
    return nullptr;
  LoadedControl* label = FindControl(*window, named->definition->nameLabelId);
  return label != nullptr ? label->handle : nullptr;
}

// The answer to WM_GETOBJECT for the client object; 0 (the system answers
// with its own object) when there is no label or oleacc will not serve.
LRESULT AnswerClientObject(HWND control, WPARAM wParam) {
  HWND label = LabelOf(control);
  if (label == nullptr)
    return 0;
  const AccessibilityRoutines routines = Accessibility();
  if (routines.createStandard == nullptr || routines.resultFromObject == nullptr)
    return 0;
  ComPtr<IAccessible> standard;
  if (FAILED(routines.createStandard(control, OBJID_CLIENT, __uuidof(IAccessible),
                                     standard.PutVoid())) ||
      !standard) {
    return 0;
  }
  auto* named = new (std::nothrow) LabelledAccessible(std::move(standard), control, label);
  if (named == nullptr)
    return 0;
  const ComPtr<IAccessible> owned(named);
  const LRESULT result = routines.resultFromObject(__uuidof(IAccessible), wParam, owned.Get());
  // A failure comes back as a negative HRESULT. Turned into 0, it sends the message to the former
  // procedure instead of reaching the client as an answer.
  return result > 0 ? result : 0;
}

LRESULT CALLBACK NamedProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_USERDATA));
  // Both sides are cut to 32 bits, so it does not matter whether OBJID_CLIENT (0xFFFFFFFC) arrives
  // sign-extended in lParam.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
    if (const LRESULT answer = AnswerClientObject(control, wParam))
      return answer;
  }
  return CallWindowProcW(original, control, message, wParam, lParam);
}

}  // namespace

void NameByLabel(HWND control) {
  const LONG_PTR original = GetWindowLongPtrW(control, GWLP_WNDPROC);
  // On a second call NamedProcedure is already in place; storing it as its own original would make
  // it call itself without end.
  if (original == 0 || original == reinterpret_cast<LONG_PTR>(&NamedProcedure))
    return;
  // Stored before the swap, because NamedProcedure needs this slot from its very first message.
  SetWindowLongPtrW(control, GWLP_USERDATA, original);
  SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NamedProcedure));
}
