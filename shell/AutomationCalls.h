#pragma once
// Calls on automation objects by member name, bound at run time through
// IDispatch (GetIDsOfNames, then Invoke).

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "win/AutomationValues.h"
#include "win/ComScopes.h"

// Creates the object of the ProgID through its IDispatch, from a server of
// the kinds `context` names (by default one loaded into this process or,
// failing that, one of its own); empty when the class is not registered or
// its server cannot be loaded.
ComPtr<IDispatch> CreateAutomationObject(const wchar_t* progId,
                                         DWORD context = CLSCTX_INPROC_SERVER |
                                                         CLSCTX_LOCAL_SERVER);

// The member's dispatch identifier (GetIDsOfNames), which the object finds
// in its type information.
HRESULT LookUpMember(IDispatch* object, const wchar_t* member, DISPID& id);

// Calls the method with one argument; the method's answer goes to `result`.
HRESULT CallMethod(IDispatch* object, const wchar_t* member, OwnedVariant& argument,
                   OwnedVariant& result);
// Calls the method without arguments, its answer dropped.
HRESULT CallMethod(IDispatch* object, const wchar_t* member);

// Writes the property with one value.
HRESULT PutProperty(IDispatch* object, const wchar_t* member, OwnedVariant& value);

// The object a method answered (VT_DISPATCH, or VT_UNKNOWN offering
// IDispatch), with a reference of its own; empty for any other answer.
ComPtr<IDispatch> DispatchOf(const OwnedVariant& answer);
