/*
 * Move-only owner of a search handle: destruction and move assignment both go through Reset, and a
 * moved-from object holds INVALID_HANDLE_VALUE, so no search is closed twice.
 */
#pragma once

#include <windows.h>

#include <utility>

// A directory search from FindFirstFileA or FindFirstFileW, closed once with
// FindClose (not CloseHandle). INVALID_HANDLE_VALUE means "no search".
class FindHandle {
 public:
  FindHandle() = default;
  explicit FindHandle(HANDLE search) : search_(search) {}
  ~FindHandle() { Reset(); }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  FindHandle(FindHandle&& other) noexcept
      : search_(std::exchange(other.search_, INVALID_HANDLE_VALUE)) {}
  FindHandle& operator=(FindHandle&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.search_, INVALID_HANDLE_VALUE));
    }
    return *this;
  }

  HANDLE Get() const { return search_; }
  // A failed search yields INVALID_HANDLE_VALUE, not null; a null would count as valid here.
  bool Valid() const { return search_ != INVALID_HANDLE_VALUE; }
  explicit operator bool() const { return Valid(); }

  // Must not be given the handle already held: it would be closed and then kept.
  void Reset(HANDLE search = INVALID_HANDLE_VALUE) {
    if (Valid()) {
      FindClose(search_);
    }
    search_ = search;
  }

 private:
  HANDLE search_ = INVALID_HANDLE_VALUE;
};
