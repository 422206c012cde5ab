#pragma once
// Whether this run's account may install in a scope (InstallationScope.h):
// every user's needs an administrator; the current user's needs a user with
// a profile of their own (the system account's desktop and local data are
// the system profile's, where an installation would be nobody's).
//
// Two test switches, read only here and off unless set, let the tests see
// the refusals under Wine, where every process is an administrator and none
// is the system account. Each can only take away:
//   NORVANE_TEST_NOT_ADMINISTRATOR  set (to anything): the account counts as
//                                   no administrator
//   NORVANE_TEST_SYSTEM_ACCOUNT     set: the account counts as one without a
//                                   user profile (LocalSystem)

#include "installation/InstallationScope.h"

inline constexpr wchar_t kNotAdministratorSwitch[] = L"NORVANE_TEST_NOT_ADMINISTRATOR";
inline constexpr wchar_t kSystemAccountSwitch[] = L"NORVANE_TEST_SYSTEM_ACCOUNT";

// ProcessIsAdministrator (win/ProcessAccount.h), false while
// NORVANE_TEST_NOT_ADMINISTRATOR is set.
bool AccountIsAdministrator();

// ProcessRunsAsServiceAccount, or NORVANE_TEST_SYSTEM_ACCOUNT set.
bool AccountHasNoUserProfile();

// Why this account may not install in a scope.
enum class ScopeRefusal {
  kNone,                // it may
  kNeedsAdministrator,  // every user's, and the account is no administrator
  kNoUserProfile,       // the current user's, and the account has no profile
};
ScopeRefusal ScopeRefusalFor(InstallationScope scope);
