#pragma once

#include <windows.h>

#include <utility>

// Owns a kernel handle (file, process, thread, pipe, event) and closes it once.
// Both null and INVALID_HANDLE_VALUE mean "no handle": CreateFile answers the
// second, most other creators the first.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }

  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset(other.Release());
    }
    return *this;
  }

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  explicit operator bool() const { return Valid(); }

  // Gives up ownership without closing.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  // Closes the owned handle, if any, and takes `handle`. The thread's last
  // error is kept, so a caller may still read the error of the call that
  // failed before the handle went.
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (Valid()) {
      const DWORD error = GetLastError();
      CloseHandle(handle_);
      SetLastError(error);
    }
    handle_ = handle;
  }

  // Closes the handle now and reports whether CloseHandle succeeded (false
  // when there was none).
  bool Close() {
    if (!Valid()) {
      return false;
    }
    const bool closed = CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
    return closed;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
