#pragma once

#include <windows.h>

#include <utility>

// An open registry key from RegCreateKeyExW or RegOpenKeyExW, closed once
// with RegCloseKey. Null means "no key"; the predefined roots (HKEY_CURRENT_USER
// and the like) are never owned.
class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  ~RegistryKey() { Reset(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.key_, nullptr));
    }
    return *this;
  }

  HKEY Get() const { return key_; }
  bool Valid() const { return key_ != nullptr; }
  explicit operator bool() const { return Valid(); }

  // For the creators' out parameter: closes what is held and hands out the
  // slot to fill.
  HKEY* Put() {
    Reset();
    return &key_;
  }

  void Reset(HKEY key = nullptr) {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
    key_ = key;
  }

 private:
  HKEY key_ = nullptr;
};
