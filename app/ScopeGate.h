#pragma once
// What a run that cannot install in its scope does, before anything is
// written (installation/ScopeAccount.h):
// - the current user's scope in an account without a user profile (the
//   system account, as device management runs by default): refused on both
//   roads with kSetupSystemNotSupported and a log line that names /ALLUSERS,
//   without a window or box (the system account's session has no user to
//   read one);
// - every user's scope without an administrator: under /S refused with
//   kSetupElevationRequired; through the window, the run asks for one the
//   standard way (win/ElevatedRelaunch.h: itself again through "runas",
//   with the same switches) and ends with the elevated copy's code. A copy
//   that is still no administrator (UAC switched off), and a run whose
//   elevation was declined or could not be started, say why in a box and
//   end with kSetupElevationRequired.

#include <cstdint>
#include <optional>

#include "installation/ScopeAccount.h"

class RunLog;

// The refusal's log line and exit code (kSetupElevationRequired or
// kSetupSystemNotSupported); refusal is not kNone.
std::int32_t RefuseScope(ScopeRefusal refusal, RunLog& log);

// The window road's elevation: the elevated copy's exit code; none, with
// nothing done, when this run is such a copy already, and none when the copy
// could not be started (GetLastError tells why: ERROR_CANCELLED when the user
// declined).
std::optional<std::int32_t> RunAsAdministrator();

// The box that says why the window road cannot install for every user.
void ShowNeedsAdministrator();
