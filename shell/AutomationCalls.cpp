#include "shell/AutomationCalls.h"

namespace {

HRESULT Invoke(IDispatch* object, const wchar_t* member, WORD kind, DISPPARAMS& parameters,
               VARIANT* result) {
  DISPID id = DISPID_UNKNOWN;
  HRESULT status = LookUpMember(object, member, id);
  if (FAILED(status)) {
    return status;
  }
  EXCEPINFO exception{};
  UINT badArgument = 0;
  status = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, &exception,
                          &badArgument);
  // An object that raises an exception hands over its texts.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return status;
}

}  // namespace

HRESULT LookUpMember(IDispatch* object, const wchar_t* member, DISPID& id) {
  if (object == nullptr) {
    return E_POINTER;
  }
  LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

ComPtr<IDispatch> CreateAutomationObject(const wchar_t* progId, DWORD context) {
  ComPtr<IDispatch> object;
  CLSID classId{};
  if (FAILED(CLSIDFromProgID(progId, &classId))) {
    return object;
  }
  if (FAILED(CoCreateInstance(classId, nullptr, context, IID_IDispatch, object.PutVoid()))) {
    object.Reset();
  }
  return object;
}

HRESULT CallMethod(IDispatch* object, const wchar_t* member, OwnedVariant& argument,
                   OwnedVariant& result) {
  DISPPARAMS parameters{};
  parameters.rgvarg = argument.Pointer();
  parameters.cArgs = 1;
  return Invoke(object, member, DISPATCH_METHOD, parameters, result.Put());
}

HRESULT CallMethod(IDispatch* object, const wchar_t* member) {
  DISPPARAMS parameters{};
  OwnedVariant ignored;
  return Invoke(object, member, DISPATCH_METHOD, parameters, ignored.Put());
}

HRESULT PutProperty(IDispatch* object, const wchar_t* member, OwnedVariant& value) {
  // A property write must pass its new value as the named argument DISPID_PROPERTYPUT; a purely
  // positional value is commonly refused.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{};
  parameters.rgvarg = value.Pointer();
  parameters.cArgs = 1;
  parameters.rgdispidNamedArgs = &named;
  parameters.cNamedArgs = 1;
  return Invoke(object, member, DISPATCH_PROPERTYPUT, parameters, nullptr);
}

ComPtr<IDispatch> DispatchOf(const OwnedVariant& answer) {
  ComPtr<IDispatch> object;
  const VARIANT& value = answer.Value();
  IUnknown* unknown = nullptr;
  if (value.vt == VT_DISPATCH) {
    unknown = value.pdispVal;
  } else if (value.vt == VT_UNKNOWN) {
    unknown = value.punkVal;
  }
  // QueryInterface adds a reference for the caller, so the object outlives the answer it came from
  // and the answer may be cleared straight away.
  if (unknown != nullptr && FAILED(unknown->QueryInterface(IID_IDispatch, object.PutVoid()))) {
    object.Reset();
  }
  return object;
}
