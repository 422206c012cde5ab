// The installation lock: one holder at a time across threads (and so across
// processes, the mutex being named), free again once released, and free
// when its holder ended without releasing it; each scope its own lock.
#include "installation/InstallationLock.h"

#include <windows.h>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Whether another thread can take the scope's lock now (and gives it back).
bool FreeForAnotherThread(InstallationScope scope = InstallationScope::kUser) {
  bool taken = false;
  std::thread([&] { taken = static_cast<bool>(InstallationLock::TryAcquire(scope)); }).join();
  return taken;
}

TEST(InstallationLockTest, OneHolderAtATime) {
  const struct {
    InstallationScope scope;
    const wchar_t* name;      // the mutex it holds
    InstallationScope other;  // whose lock stays free meanwhile
  } cases[] = {
      {InstallationScope::kUser, kInstallationLockName, InstallationScope::kMachine},
      {InstallationScope::kMachine, kMachineInstallationLockName, InstallationScope::kUser},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ScopeName(c.scope));
    ASSERT_TRUE(FreeForAnotherThread(c.scope));
    {
      const InstallationLock lock = InstallationLock::TryAcquire(c.scope);
      ASSERT_TRUE(lock);
      EXPECT_FALSE(FreeForAnotherThread(c.scope));
      EXPECT_TRUE(FreeForAnotherThread(c.other));
      // The lock's own name: another process opens the same mutex.
      const HANDLE same = OpenMutexW(SYNCHRONIZE, FALSE, c.name);
      ASSERT_NE(same, nullptr);
      EXPECT_EQ(WaitForSingleObject(same, 0), static_cast<DWORD>(WAIT_OBJECT_0))
          << "the holding thread itself may wait on it";
      ReleaseMutex(same);
      CloseHandle(same);
    }
    EXPECT_TRUE(FreeForAnotherThread(c.scope));
  }
}

TEST(InstallationLockTest, AMovedLockIsHeldOnce) {
  InstallationLock first = InstallationLock::TryAcquire(InstallationScope::kUser);
  ASSERT_TRUE(first);
  {
    const InstallationLock second(std::move(first));
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(FreeForAnotherThread());
  }
  EXPECT_TRUE(FreeForAnotherThread());
}

// A holder killed half-way never releases: the mutex is abandoned, and the
// next taker has it.
TEST(InstallationLockTest, AnAbandonedLockIsTaken) {
  const HANDLE kept = CreateMutexW(nullptr, FALSE, kInstallationLockName);
  ASSERT_NE(kept, nullptr);
  std::thread([] {
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kInstallationLockName);
    ASSERT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(mutex);
  }).join();
  EXPECT_TRUE(FreeForAnotherThread());
  EXPECT_TRUE(InstallationLock::TryAcquire(InstallationScope::kUser));
  CloseHandle(kept);
}

}  // namespace
