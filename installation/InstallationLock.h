#pragma once
// One Norvane installation or uninstallation at a time in the user's
// session: a named mutex in the session's namespace, held by the step that
// changes an installation (the installer's unpacking through its
// registration, an unattended run from start to end, the uninstaller's
// removal). Another process that finds it held ends at once, changing
// nothing, with its program's "already running" code (ExitCodes.h).
//
// A mutex belongs to the thread that took it: the lock is taken, held and
// released on one thread, and never moves to another. A process killed while
// holding it leaves it abandoned, which the next taker takes as free: a
// killed installation blocks nobody.

#include "installation/InstallationScope.h"
#include "win/UniqueHandle.h"

// "Local\Norvane.Installation": the product's name, in the namespace of the
// user's session, for installations of the current user's.
inline constexpr wchar_t kInstallationLockName[] = L"Local\\Norvane.Installation";
// "Global\Norvane.Installation": the same name in the machine's namespace,
// which every session's administrator sees, for installations of every
// user's. Creating it needs SeCreateGlobalPrivilege, which administrators
// and services hold.
inline constexpr wchar_t kMachineInstallationLockName[] = L"Global\\Norvane.Installation";

class InstallationLock {
 public:
  // No lock.
  InstallationLock() = default;
  // Releases the lock, if held.
  ~InstallationLock();
  InstallationLock(InstallationLock&&) noexcept = default;
  InstallationLock& operator=(InstallationLock&&) = delete;
  InstallationLock(const InstallationLock&) = delete;
  InstallationLock& operator=(const InstallationLock&) = delete;

  // Takes the scope's lock without waiting: held (true) unless another
  // thread or process holds it now, or the mutex cannot be opened at all.
  static InstallationLock TryAcquire(InstallationScope scope);

  explicit operator bool() const { return mutex.Valid(); }

 private:
  explicit InstallationLock(UniqueHandle owned) : mutex(std::move(owned)) {}

  UniqueHandle mutex;  // the mutex this thread owns; none when not held
};
