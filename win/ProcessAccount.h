#pragma once
// What the account this process runs in may do and has: whether its token
// counts as an administrator's, and whether it is one of the service
// accounts that have no user profile of anyone's (LocalSystem, LocalService,
// NetworkService), whose desktop and local application data are the system
// profile's.

// True when the token's Administrators group (S-1-5-32-544) is enabled
// (CheckTokenMembership): an elevated administrator, or LocalSystem. A UAC
// administrator's unelevated token holds the group for deny only and
// answers false, as does any failure to ask.
bool ProcessIsAdministrator();

// True when the token's user (TokenUser) is LocalSystem (S-1-5-18),
// LocalService (S-1-5-19) or NetworkService (S-1-5-20); false for every
// other account and when the token cannot be read.
bool ProcessRunsAsServiceAccount();

// True when sid (a SID) is the token's user; false when the token cannot be
// read.
bool IsProcessUser(void* sid);
