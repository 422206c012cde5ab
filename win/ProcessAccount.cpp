/*
 * Answers questions about the account by comparing SIDs: group membership is left to the system's
 * check, while the user questions read the token's user record and compare the SID inside it. The
 * record is read anew on each call, and nothing is cached.
 */
#include "win/ProcessAccount.h"

#include <windows.h>

#include <vector>

#include "win/UniqueHandle.h"

bool ProcessIsAdministrator() {
  BYTE sid[SECURITY_MAX_SID_SIZE] = {};
  DWORD sidSize = sizeof(sid);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sidSize))
    return false;
  BOOL member = FALSE;
  // The call's success and the membership are separate results, and both must hold.
  return CheckTokenMembership(nullptr, sid, &member) && member;
}

namespace {

// The token's TOKEN_USER record; empty when it cannot be read.
std::vector<BYTE> TokenUserRecord() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
    return {};
  const UniqueHandle token(opened);
  DWORD size = 0;
  // This first call only asks for the size, which varies because the SID is stored behind the
  // structure. If it gives none, size stays 0 and the next test catches it.
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size < sizeof(TOKEN_USER))
    return {};
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
    return {};
  return buffer;
}

// The SID lies inside the record: the record must not be empty and must outlive the pointer.
PSID UserOf(std::vector<BYTE>& record) {
  return reinterpret_cast<TOKEN_USER*>(record.data())->User.Sid;
}

}  // namespace

bool ProcessRunsAsServiceAccount() {
  std::vector<BYTE> record = TokenUserRecord();
  if (record.empty())
    return false;
  const PSID user = UserOf(record);
  return IsWellKnownSid(user, WinLocalSystemSid) || IsWellKnownSid(user, WinLocalServiceSid) ||
         IsWellKnownSid(user, WinNetworkServiceSid);
}

bool IsProcessUser(void* sid) {
  std::vector<BYTE> record = TokenUserRecord();
  return !record.empty() && EqualSid(UserOf(record), sid);
}
