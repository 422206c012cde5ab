// The guard window that refuses the session's end for a busy thread: its
// answer comes while this thread does nothing but wait for it, and it is gone
// with the guard.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/SessionEndGuard.h"
#include "win/UniqueHandle.h"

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

// Started in the background, the window is there once the wait returns, and
// after End it goes without the destructor: the end of the refusal does not
// wait for the guard's owner to go.
TEST(SessionEndGuard, StartedInTheBackgroundStandsAfterTheWaitAndGoesAtItsEnd) {
  SessionEndGuard guard(L"x", SessionEndGuard::Start::kInBackground);
  guard.WaitUntilStanding();
  const HWND window = guard.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SessionEndAnswer(window), FALSE);
  guard.WaitUntilStanding();
  EXPECT_EQ(guard.Window(), window);
  const DWORD threadId = GetWindowThreadProcessId(window, nullptr);
  ASSERT_NE(threadId, GetCurrentThreadId());
  const UniqueHandle thread(OpenThread(SYNCHRONIZE, FALSE, threadId));
  ASSERT_TRUE(thread.Valid());
  guard.End();
  guard.End();
  // The thread destroys its window and ends on its own, the guard still
  // there.
  EXPECT_EQ(WaitForSingleObject(thread.Get(), 60000), WAIT_OBJECT_0);
  EXPECT_FALSE(IsWindow(window));
}

// Ended before its window stands, the guard still ends: the quit is posted
// only once the thread has its queue, so it is not lost and the destructor
// returns.
TEST(SessionEndGuard, EndedAtOnceAfterABackgroundStartStillEnds) {
  HWND window = nullptr;
  {
    SessionEndGuard guard(L"x", SessionEndGuard::Start::kInBackground);
    guard.End();
    window = guard.Window();
  }
  EXPECT_TRUE(window == nullptr || !IsWindow(window));
}

}  // namespace
