// The Win32 ownership wrappers: each releases what it holds exactly once, on
// every path, and a move hands the ownership over.
#include <windows.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "win/ComScopes.h"
#include "win/FindHandle.h"
#include "win/GdiScopes.h"
#include "win/UniqueHandle.h"

namespace {

// Works as a probe that leaves the handle as it is: the query fails for a value that is not an
// open handle of this process. Windows may give a closed handle's value to a new object, so check
// straight after the close, before anything else opens a handle.
bool IsOpenHandle(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

// The folder must already end in a backslash, as GetTempPathA leaves it: "C:\Temp\" becomes
// "C:\Temp\*".
std::string AnsiPattern(const char* folder) {
  return std::string(folder) + "*";
}

// Unnamed, so each call makes a separate kernel object with one handle to it, and closing that
// handle cannot be hidden by another.
HANDLE NewEvent() {
  return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

TEST(UniqueHandleTest, ClosesOnceAtTheEndOfItsScope) {
  HANDLE raw = nullptr;
  {
    const UniqueHandle handle(NewEvent());
    raw = handle.Get();
    ASSERT_TRUE(handle.Valid());
    EXPECT_TRUE(IsOpenHandle(raw));
  }
  EXPECT_FALSE(IsOpenHandle(raw));
}

TEST(UniqueHandleTest, NullAndInvalidHandleValueHoldNothing) {
  EXPECT_FALSE(UniqueHandle().Valid());
  EXPECT_FALSE(UniqueHandle(nullptr).Valid());
  EXPECT_FALSE(UniqueHandle(INVALID_HANDLE_VALUE).Valid());
  // With nothing held, Close has nothing to close and reports that with false.
  UniqueHandle none;
  EXPECT_FALSE(none.Close());
}

TEST(UniqueHandleTest, AMoveHandsTheHandleOver) {
  UniqueHandle first(NewEvent());
  const HANDLE raw = first.Get();
  UniqueHandle second(std::move(first));
  EXPECT_FALSE(first.Valid());
  EXPECT_EQ(second.Get(), raw);
  // The target already owns an event of its own, so the move assignment has to close that one
  // before taking over the other, or it would leak.
  UniqueHandle third(NewEvent());
  const HANDLE replaced = third.Get();
  third = std::move(second);
  EXPECT_FALSE(IsOpenHandle(replaced));
  EXPECT_EQ(third.Get(), raw);
  EXPECT_TRUE(IsOpenHandle(raw));
  EXPECT_TRUE(third.Close());
  EXPECT_FALSE(IsOpenHandle(raw));
  EXPECT_FALSE(third.Valid());
}

TEST(UniqueHandleTest, ReleaseGivesUpWithoutClosing) {
  HANDLE raw = nullptr;
  {
    UniqueHandle handle(NewEvent());
    raw = handle.Release();
    EXPECT_FALSE(handle.Valid());
  }
  // The wrapper is gone but the event is still open, so from Release on the caller has to close
  // it.
  EXPECT_TRUE(IsOpenHandle(raw));
  CloseHandle(raw);
}

TEST(UniqueHandleTest, ResetKeepsTheLastError) {
  UniqueHandle handle(NewEvent());
  // Set just before Reset, so a last error changed by the closing would show in the comparison
  // below.
  SetLastError(ERROR_FILE_NOT_FOUND);
  handle.Reset();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(handle.Valid());
}

TEST(FindHandleTest, ClosesTheSearchAndHoldsNothingOnFailure) {
  char folder[MAX_PATH] = {};
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  WIN32_FIND_DATAA found{};
  FindHandle search(FindFirstFileA((AnsiPattern(folder)).c_str(), &found));
  ASSERT_TRUE(search);
  FindHandle moved(std::move(search));
  EXPECT_FALSE(search);
  EXPECT_TRUE(moved);
  moved.Reset();
  EXPECT_FALSE(moved);
  // FindFirstFileA reports failure with INVALID_HANDLE_VALUE, not null, so the wrapper must treat
  // that value as empty.
  const FindHandle none(FindFirstFileA("Z:\\no such folder\\*", &found));
  EXPECT_FALSE(none);
}

TEST(GdiScopesTest, AMemoryDcIsDeletedOnce) {
  HDC raw = nullptr;
  {
    const MemoryDc dc(nullptr);
    ASSERT_TRUE(dc);
    raw = dc.Get();
    EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_MEMDC));
  }
  // GetObjectType answers 0 for a value that no longer names a GDI object, which shows that the DC
  // was deleted.
  EXPECT_EQ(GetObjectType(raw), 0u);
}

TEST(GdiScopesTest, AnOwnedObjectIsDeletedOnce) {
  HBRUSH raw = nullptr;
  {
    GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
    raw = brush.Get();
    EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
    GdiObject<HBRUSH> moved(std::move(brush));
    EXPECT_FALSE(brush);
    EXPECT_EQ(moved.Get(), raw);
  }
  EXPECT_EQ(GetObjectType(raw), 0u);
}

TEST(GdiScopesTest, ASelectedObjectIsSelectedOutAgain) {
  const WindowDc screen(nullptr);
  ASSERT_TRUE(screen);
  const HGDIOBJ before = GetCurrentObject(screen.Get(), OBJ_BRUSH);
  // Declared outside the inner block so that it outlives the selection: GDI does not delete a
  // brush while it is selected into a DC.
  GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(4, 5, 6)));
  {
    const SelectedObject selected(screen.Get(), brush.Get());
    EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_BRUSH), brush.Get());
  }
  EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_BRUSH), before);
  {
    // A null object selects nothing, and the end of this scope must not disturb the DC's brush
    // either.
    const SelectedObject nothing(screen.Get(), nullptr);
    EXPECT_EQ(GetCurrentObject(screen.Get(), OBJ_BRUSH), before);
  }
}

TEST(ComScopesTest, InitialisationIsUndoneAndCountsPerThread) {
  {
    const ComInitialization outer;
    ASSERT_EQ(outer.Result(), S_OK);
    const ComInitialization inner;
    EXPECT_EQ(inner.Result(), S_FALSE);
  }
  // Both were undone: the thread starts afresh.
  const ComInitialization again;
  // S_OK comes back only when the thread's COM count was zero. One missed undo above would give
  // S_FALSE here.
  EXPECT_EQ(again.Result(), S_OK);
}

TEST(ComScopesTest, CoTaskMemoryFreesWhatItHolds) {
  CoTaskMemory<char> memory(static_cast<char*>(CoTaskMemAlloc(16)));
  ASSERT_TRUE(memory);
  CoTaskMemory<char> moved(std::move(memory));
  EXPECT_FALSE(memory);
  EXPECT_TRUE(moved);
  moved.Reset();
  EXPECT_FALSE(moved);
}

}  // namespace
