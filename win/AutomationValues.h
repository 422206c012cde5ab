#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <utility>

// An automation string (BSTR) made with SysAllocStringLen and freed once with
// SysFreeString. A null BSTR is the empty string to every automation object.
class OwnedBstr {
 public:
  OwnedBstr() = default;
  explicit OwnedBstr(const std::wstring& text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~OwnedBstr() { Reset(); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  OwnedBstr(OwnedBstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  OwnedBstr& operator=(OwnedBstr&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.text_, nullptr));
    }
    return *this;
  }

  BSTR Get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }

  // Hands the string to a new owner (a VARIANT that clears it).
  BSTR Release() { return std::exchange(text_, nullptr); }

  void Reset(BSTR text = nullptr) {
    if (text_ != nullptr) {
      SysFreeString(text_);
    }
    text_ = text;
  }

 private:
  BSTR text_ = nullptr;
};

// A VARIANT initialised on construction and cleared once (VariantClear frees
// an owned BSTR, releases an owned interface).
class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&value_); }
  ~OwnedVariant() { VariantClear(&value_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;

  // VT_BSTR owning a copy of the text.
  static OwnedVariant FromText(const std::wstring& text) {
    OwnedVariant variant;
    OwnedBstr string(text);
    if (string) {
      variant.value_.vt = VT_BSTR;
      variant.value_.bstrVal = string.Release();
    }
    return variant;
  }

  // VT_I4.
  static OwnedVariant FromInteger(LONG value) {
    OwnedVariant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = value;
    return variant;
  }

  OwnedVariant(OwnedVariant&& other) noexcept {
    value_ = other.value_;
    VariantInit(&other.value_);
  }

  const VARIANT& Value() const { return value_; }
  // For a call that reads the value (an argument of Invoke).
  VARIANT* Pointer() { return &value_; }

  // For callers with an out parameter: clears what is held first.
  VARIANT* Put() {
    Clear();
    return &value_;
  }

  // Frees or releases what is held now; the value is VT_EMPTY afterwards.
  void Clear() { VariantClear(&value_); }

 private:
  VARIANT value_;
};
