#pragma once

#include <objbase.h>
#include <ole2.h>

#include <utility>

// CoInitialize on construction and CoUninitialize on destruction, always
// paired: COM counts the calls per thread, and S_FALSE ("already initialised")
// needs its CoUninitialize as much as S_OK does. Only a failed call (for
// example RPC_E_CHANGED_MODE) is not undone.
class ComInitialization {
 public:
  ComInitialization() : result_(CoInitialize(nullptr)) {}
  ~ComInitialization() {
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }
  ComInitialization(const ComInitialization&) = delete;
  ComInitialization& operator=(const ComInitialization&) = delete;

  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

// OleInitialize ... OleUninitialize, on the same terms.
class OleInitialization {
 public:
  OleInitialization() : result_(OleInitialize(nullptr)) {}
  ~OleInitialization() {
    if (SUCCEEDED(result_)) {
      OleUninitialize();
    }
  }
  OleInitialization(const OleInitialization&) = delete;
  OleInitialization& operator=(const OleInitialization&) = delete;

  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

// Owns one reference to a COM interface and releases it once.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(Interface* pointer) : pointer_(pointer) {}
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.pointer_, nullptr));
    }
    return *this;
  }

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // Releases the reference now (before the end of the scope).
  void Reset(Interface* pointer = nullptr) {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
    pointer_ = pointer;
  }

  // For creators with an out parameter: releases what is held and hands out
  // the slot to fill.
  Interface** Put() {
    Reset();
    return &pointer_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

 private:
  Interface* pointer_ = nullptr;
};

// Memory the shell or COM allocated with CoTaskMemAlloc (an item identifier
// list, a string), freed once with CoTaskMemFree.
template <typename Pointee>
class CoTaskMemory {
 public:
  CoTaskMemory() = default;
  explicit CoTaskMemory(Pointee* pointer) : pointer_(pointer) {}
  ~CoTaskMemory() { Reset(); }
  CoTaskMemory(const CoTaskMemory&) = delete;
  CoTaskMemory& operator=(const CoTaskMemory&) = delete;
  CoTaskMemory(CoTaskMemory&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  CoTaskMemory& operator=(CoTaskMemory&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.pointer_, nullptr));
    }
    return *this;
  }

  Pointee* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void Reset(Pointee* pointer = nullptr) {
    if (pointer_ != nullptr) {
      CoTaskMemFree(const_cast<void*>(static_cast<const void*>(pointer_)));
    }
    pointer_ = pointer;
  }

 private:
  Pointee* pointer_ = nullptr;
};
