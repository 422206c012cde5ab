/*
 * Stands in for the system's accessible object of a control and puts a label's text in place of
 * the control's own name. The text is read from the label at each question, so a changed label
 * needs no notice. Type information, Invoke and the other IAccessible methods go to the wrapped
 * object, while QueryInterface, the reference count and IOleWindow are handled here. The two
 * windows are held only as handles and may be gone while a client still keeps this object.
 */
#include "runtime/internal/LabelledAccessible.h"

#include <string>
#include <utility>

namespace {

// The type is checked before lVal is read, as lVal has a meaning only for VT_I4. CHILDID_SELF is
// the object itself, other numbers are elements inside it.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

}  // namespace

// Inside the parentheses the names mean the parameters, not the members of the same name. Code
// added to the body would see the parameter standard already moved from.
LabelledAccessible::LabelledAccessible(ComPtr<IAccessible> standard, HWND control, HWND label)
    : standard(std::move(standard)), control(control), label(label) {}

HRESULT LabelledAccessible::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  // IUnknown can be reached through both IAccessible and IOleWindow. It is settled on the
  // IAccessible side because COM compares objects by their IUnknown pointer, which must be the
  // same at each question.
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
  } else if (iid == __uuidof(IOleWindow)) {
    *object = static_cast<IOleWindow*>(this);
  } else {
    *object = nullptr;
    // Interfaces that only the wrapped object may have are refused, not passed through: a client
    // holding one would be talking past this object and its name.
    return E_NOINTERFACE;
  }
  // The pointer handed out carries a reference of its own, which the caller has to release.
  AddRef();
  return S_OK;
}

ULONG LabelledAccessible::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG LabelledAccessible::Release() {
  // The decremented value is kept in a local, since the member no longer exists after the delete.
  const LONG left = InterlockedDecrement(&references);
  if (left == 0)
    delete this;
  return static_cast<ULONG>(left);
}

HRESULT LabelledAccessible::GetTypeInfoCount(UINT* count) {
  return standard->GetTypeInfoCount(count);
}

HRESULT LabelledAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  return standard->GetTypeInfo(index, locale, info);
}

HRESULT LabelledAccessible::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* identifiers) {
  return standard->GetIDsOfNames(iid, names, count, locale, identifiers);
}

HRESULT LabelledAccessible::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) {
  return standard->Invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
}

// Forwarded without a check of its own, like the other plain forwards below: a null pointer
// reaches the wrapped object as given, and its HRESULT is the answer.
HRESULT LabelledAccessible::get_accParent(IDispatch** parent) {
  return standard->get_accParent(parent);
}

HRESULT LabelledAccessible::get_accChildCount(LONG* count) {
  return standard->get_accChildCount(count);
}

// A child comes back as the wrapped object gives it, without a wrapper, so names asked of that
// child do not involve the label.
HRESULT LabelledAccessible::get_accChild(VARIANT child, IDispatch** object) {
  return standard->get_accChild(child, object);
}

// The label's text while the label is there and has one; the system's own
// name otherwise.
HRESULT LabelledAccessible::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr)
    return E_POINTER;
  // The label names the control alone, so elements inside it keep the system's names. IsWindow
  // covers a label destroyed after this object was made.
  if (!IsSelf(child) || !IsWindow(label))
    return standard->get_accName(child, name);
  const int length = GetWindowTextLengthW(label);
  if (length <= 0)
    return standard->get_accName(child, name);
  // A text of 5 characters needs a buffer of 6 for the terminator. The string handed out is cut to
  // the count really copied, because the label's text can change between the two calls, and a text
  // emptied meanwhile falls back to the system's name.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(label, text.data(), length + 1);
  if (copied <= 0)
    return standard->get_accName(child, name);
  *name = SysAllocStringLen(text.c_str(), static_cast<UINT>(copied));
  // The caller owns the string and frees it with SysFreeString. When the allocation fails, the
  // name is left null beside the error code.
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT LabelledAccessible::get_accValue(VARIANT child, BSTR* value) {
  return standard->get_accValue(child, value);
}

HRESULT LabelledAccessible::get_accDescription(VARIANT child, BSTR* description) {
  return standard->get_accDescription(child, description);
}

HRESULT LabelledAccessible::get_accRole(VARIANT child, VARIANT* role) {
  return standard->get_accRole(child, role);
}

HRESULT LabelledAccessible::get_accState(VARIANT child, VARIANT* state) {
  return standard->get_accState(child, state);
}

HRESULT LabelledAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return standard->get_accHelp(child, help);
}

HRESULT LabelledAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  return standard->get_accHelpTopic(helpFile, child, topic);
}

HRESULT LabelledAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return standard->get_accKeyboardShortcut(child, shortcut);
}

HRESULT LabelledAccessible::get_accFocus(VARIANT* child) {
  return standard->get_accFocus(child);
}

HRESULT LabelledAccessible::get_accSelection(VARIANT* children) {
  return standard->get_accSelection(children);
}

HRESULT LabelledAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  return standard->get_accDefaultAction(child, action);
}

HRESULT LabelledAccessible::accSelect(LONG flags, VARIANT child) {
  return standard->accSelect(flags, child);
}

HRESULT LabelledAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) {
  return standard->accLocation(left, top, width, height, child);
}

HRESULT LabelledAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  return standard->accNavigate(direction, start, end);
}

// An answer of CHILDID_SELF refers to this object from the client's side, so a name asked for next
// still comes from the label.
HRESULT LabelledAccessible::accHitTest(LONG left, LONG top, VARIANT* child) {
  return standard->accHitTest(left, top, child);
}

HRESULT LabelledAccessible::accDoDefaultAction(VARIANT child) {
  return standard->accDoDefaultAction(child);
}

// The label is not changed by this, so get_accName goes on answering with the label's text while
// there is one.
HRESULT LabelledAccessible::put_accName(VARIANT child, BSTR name) {
  return standard->put_accName(child, name);
}

HRESULT LabelledAccessible::put_accValue(VARIANT child, BSTR value) {
  return standard->put_accValue(child, value);
}

// Answered from the stored handle, without asking the wrapped object or testing whether the window
// still exists.
HRESULT LabelledAccessible::GetWindow(HWND* window) {
  if (window == nullptr)
    return E_POINTER;
  *window = control;
  return S_OK;
}

HRESULT LabelledAccessible::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}
