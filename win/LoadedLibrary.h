#pragma once

#include <windows.h>

#include <utility>

// A library loaded at run time (LoadLibraryExW), released once with
// FreeLibrary. Null means "no library".
class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  explicit LoadedLibrary(HMODULE module) : module_(module) {}
  ~LoadedLibrary() { Reset(); }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  LoadedLibrary(LoadedLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.module_, nullptr));
    }
    return *this;
  }

  HMODULE Get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

  // The exported routine `name` as the routine type the caller states (its
  // calling convention included); null when the library or the routine is
  // missing.
  template <typename Routine>
  Routine Find(const char* name) const {
    if (module_ == nullptr) {
      return nullptr;
    }
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  void Reset(HMODULE module = nullptr) {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
    module_ = module;
  }

 private:
  HMODULE module_ = nullptr;
};
