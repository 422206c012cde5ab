// The folder of the machine's that only administrators write: its DACL as
// the SDDL says, the owners whose existing folder is taken, a folder made
// and an existing one taken, a file in its place refused. Wine 8 derives a
// file's security descriptor from its Unix mode (the owner is the process's
// user) and keeps no DACL a program sets, so the DACL and the owner rule are
// read here from the descriptor and the SIDs themselves.
#include "win/MachineFolder.h"

#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"

namespace {

TEST(MachineFolderTest, TheDaclIsProtectedAndGivesUsersOnlyReading) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      kMachineFolderSddl, SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
  EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "nothing inherited from %ProgramData%";
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present);
  ASSERT_EQ(dacl->AceCount, 3);
  const struct {
    WELL_KNOWN_SID_TYPE who;
    ACCESS_MASK rights;
  } wanted[] = {{WinBuiltinAdministratorsSid, FILE_ALL_ACCESS},
                {WinLocalSystemSid, FILE_ALL_ACCESS},
                {WinBuiltinUsersSid, FILE_GENERIC_READ | FILE_EXECUTE}};
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(dacl, index, &entry));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    EXPECT_TRUE(IsWellKnownSid(const_cast<DWORD*>(&allowed->SidStart), wanted[index].who));
    EXPECT_EQ(allowed->Mask, wanted[index].rights) << index;
    EXPECT_EQ(allowed->Mask & (FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC),
              index < 2 ? FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC : 0u)
        << "users may neither add files nor folders";
  }
  LocalFree(descriptor);
}

TEST(MachineFolderTest, OnlyAdministratorsSystemAndThisUserAreTrustedOwners) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  std::vector<BYTE> user(256);
  DWORD size = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), 256, &size));
  CloseHandle(token);
  const PSID own = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  EXPECT_TRUE(IsTrustedFolderOwner(own));
  const struct {
    const wchar_t* sid;
    bool trusted;
  } cases[] = {
      {L"BA", true},                    // Administrators
      {L"SY", true},                    // SYSTEM
      {L"BU", false},                   // Users
      {L"WD", false},                   // Everyone
      {L"S-1-5-21-1-2-3-1001", false},  // another user of the machine
  };
  for (const auto& c : cases) {
    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(c.sid, &sid));
    EXPECT_EQ(IsTrustedFolderOwner(sid), c.trusted) << std::string(c.sid, c.sid + wcslen(c.sid));
    LocalFree(sid);
  }
}

TEST(MachineFolderTest, AFolderIsMadeOrTakenAndAFileInItsPlaceRefused) {
  const ScratchDirectory scratch("machine-folder");
  const std::string path = scratch / "NorvaneSetup";
  const std::wstring folder(path.begin(), path.end());
  ASSERT_TRUE(PrepareMachineFolder(folder));
  EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(PrepareMachineFolder(folder)) << "this user's own folder, made before";
  ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
  ASSERT_TRUE(WriteWholeFile(path, "not a folder"));
  EXPECT_FALSE(PrepareMachineFolder(folder));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

}  // namespace
