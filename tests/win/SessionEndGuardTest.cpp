// The guard window that refuses the session's end for a busy thread: its
// answer comes while this thread does nothing but wait for it, and it is gone
// with the guard.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/SessionEndGuard.h"

namespace {

// The answer to the query as Windows sends it at a logoff; 0xCC when none.
LRESULT SessionEndAnswer(HWND window) {
  DWORD_PTR answer = 0xCC;
  SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
  return static_cast<LRESULT>(answer);
}

TEST(SessionEndGuard, AHiddenTopLevelWindowOfItsOwnThreadRefusesUntilTheGuardEnds) {
  HWND first = nullptr;
  HWND second = nullptr;
  {
    const SessionEndGuard guard(L"\x6B63\x5728\x5378\x8F7D Norvane");
    first = guard.Window();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(GetAncestor(first, GA_PARENT), GetDesktopWindow());
    EXPECT_NE(GetWindowThreadProcessId(first, nullptr), GetCurrentThreadId());
    EXPECT_EQ(SessionEndAnswer(first), FALSE);
    {
      const SessionEndGuard another(L"x");
      second = another.Window();
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(SessionEndAnswer(second), FALSE);
    }
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(SessionEndAnswer(first), FALSE);
  }
  EXPECT_FALSE(IsWindow(first));
}

}  // namespace
