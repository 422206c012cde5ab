#include "installation/InstallationLock.h"

InstallationLock::~InstallationLock() {
  if (mutex.Valid())
    ReleaseMutex(mutex.Get());
}

InstallationLock InstallationLock::TryAcquire(InstallationScope scope) {
  // Created unowned and then waited for, rather than created owned: a mutex
  // its holder left abandoned answers the wait with WAIT_ABANDONED and is
  // then this thread's, where creating it owned would not take it.
  UniqueHandle mutex(CreateMutexW(
      nullptr, FALSE,
      scope == InstallationScope::kMachine ? kMachineInstallationLockName : kInstallationLockName));
  if (!mutex)
    return InstallationLock();
  const DWORD waited = WaitForSingleObject(mutex.Get(), 0);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
    return InstallationLock();
  return InstallationLock(std::move(mutex));
}
