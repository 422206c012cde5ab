/*
 * Asks a window for its accessible object and copies what the object says into plain optionals, so
 * a test can tell an unanswered property from an empty text. AskAccessible fetches the object once
 * and passes each property call to a helper that checks the result and releases what the object
 * allocated. The remaining functions turn those facts into a log line, gather a window's visible
 * descendants and look for a module in another process.
 */
#include "tests/e2e/AccessibleView.h"

#include <oleacc.h>
#include <tlhelp32.h>

#include "win/AutomationValues.h"
#include "win/ComScopes.h"
#include "win/UniqueHandle.h"

namespace e2e {

namespace {

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// A text property: S_OK with a text, or nothing.
template <typename Getter>
std::optional<std::wstring> TextProperty(Getter getter) {
  OwnedBstr text;
  // The check for S_OK comes first, so this value is not used unless the call claims success; an
  // object that did so without writing a text would be exposed.
  BSTR raw = reinterpret_cast<BSTR>(0x1);  // garbage until the object writes it
  if (getter(&raw) != S_OK || raw == nullptr)
    return std::nullopt;
  // Ownership passes to text, which frees the string after the copy is made. SysStringLen keeps
  // zero bytes inside it.
  text.Reset(raw);
  return std::wstring(raw, SysStringLen(raw));
}

template <typename Getter>
std::optional<long> IntegerProperty(Getter getter) {
  OwnedVariant result;
  // A role may also come as a string; only a VT_I4 answer counts as a number.
  if (getter(result.Put()) != S_OK || result.Value().vt != VT_I4)
    return std::nullopt;
  return result.Value().lVal;
}

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), converted.data(),
                      length, nullptr, nullptr);
  return converted;
}

std::string Shown(const std::optional<std::wstring>& text) {
  return text ? "\"" + Utf8(*text) + "\"" : "none";
}

std::string Shown(const std::optional<long>& number, bool hexadecimal) {
  if (!number)
    return "none";
  // The longest outputs, "-2147483648" and "0x" with eight digits, need at most 12 characters with
  // the terminator.
  char buffer[16];
  wsprintfA(buffer, hexadecimal ? "0x%lX" : "%ld", *number);
  return buffer;
}

BOOL CALLBACK CollectVisible(HWND child, LPARAM parameter) {
  if (IsWindowVisible(child))
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
  // TRUE keeps the enumeration going past hidden windows.
  return TRUE;
}

}  // namespace

AccessibleFacts AskAccessible(HWND window) {
  AccessibleFacts facts;
  ComPtr<IAccessible> object;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, object.PutVoid())) ||
      !object) {
    return facts;
  }
  facts.object = true;
  IAccessible* accessible = object.Get();
  facts.name = TextProperty([&](BSTR* out) { return accessible->get_accName(Self(), out); });
  facts.value = TextProperty([&](BSTR* out) { return accessible->get_accValue(Self(), out); });
  facts.role = IntegerProperty([&](VARIANT* out) { return accessible->get_accRole(Self(), out); });
  facts.state =
      IntegerProperty([&](VARIANT* out) { return accessible->get_accState(Self(), out); });
  return facts;
}

std::string DescribeAccessible(HWND window, const AccessibleFacts& facts) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (!facts.object)
    return Utf8(className) + ": no accessible object";
  return Utf8(className) + ": name " + Shown(facts.name) + ", role " + Shown(facts.role, false) +
         ", value " + Shown(facts.value) + ", state " + Shown(facts.state, true);
}

std::vector<HWND> VisibleDescendants(HWND window) {
  std::vector<HWND> found;
  // EnumChildWindows also visits children of children, and it returns only when done, so the
  // pointer to the local vector stays valid.
  EnumChildWindows(window, CollectVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::optional<bool> ProcessHasModule(DWORD processId, const wchar_t* moduleName) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
  // No answer differs from false: the process could not be examined.
  if (!snapshot)
    return std::nullopt;
  MODULEENTRY32W entry{};
  // Module32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  if (!Module32FirstW(snapshot.Get(), &entry))
    return std::nullopt;
  do {
    if (lstrcmpiW(entry.szModule, moduleName) == 0)
      return true;
  } while (Module32NextW(snapshot.Get(), &entry));
  return false;
}

}  // namespace e2e
