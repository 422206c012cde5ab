/*
 * Makes a folder whose protected DACL comes from one SDDL text, or takes over an existing one. The
 * parsed descriptor serves both ways: as the security attributes of a new folder, and as the
 * source of the DACL written onto an old one. An existing folder must first pass the attribute
 * check and then the owner check, so a refused folder keeps its DACL untouched.
 */
#include "win/MachineFolder.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include "win/ProcessAccount.h"

namespace {

// Memory the security functions hand out, freed with LocalFree.
struct LocalFreeDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreeDeleter>;

bool TrustedOwner(const std::wstring& path) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const LocalMemory held(descriptor);
  // The owner SID points into the descriptor, so it may be used only while that memory is held.
  return owner != nullptr && IsTrustedFolderOwner(owner);
}

}  // namespace

bool IsTrustedFolderOwner(void* owner) {
  return IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
         IsWellKnownSid(owner, WinLocalSystemSid) || IsProcessUser(owner);
}

bool PrepareMachineFolder(const std::wstring& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kMachineFolderSddl, SDDL_REVISION_1,
                                                            &descriptor, nullptr))
    return false;
  const LocalMemory held(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  // The DACL is given at creation, so the folder never exists with permissions inherited from its
  // parent.
  if (CreateDirectoryW(path.c_str(), &attributes))
    return true;
  if (GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  // The attributes are those of the path itself, so a junction shows its reparse flag here instead
  // of passing as its target.
  const DWORD found = GetFileAttributesW(path.c_str());
  if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (found & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  if (!TrustedOwner(path)) {
    SetLastError(ERROR_INVALID_OWNER);
    return false;
  }
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
    return false;
  std::wstring writable = path;
  // This call returns its error instead of setting the last error, and takes a non-const name,
  // hence the copy. Without the protected flag the parent's inheritable entries would be added to
  // the DACL.
  const DWORD applied =
      SetNamedSecurityInfoW(writable.data(), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, dacl, nullptr);
  if (applied != ERROR_SUCCESS) {
    SetLastError(applied);
    return false;
  }
  return true;
}
