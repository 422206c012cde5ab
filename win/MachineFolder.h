#pragma once
// A folder of the machine's that every administrator's run reads and writes
// and no ordinary user may put anything into (the installer's per-machine
// journals in %ProgramData%): %ProgramData% lets every user create folders
// and files, so its default inheritance would let a user plant a file there
// that an administrator's run then believes.

#include <string>

// The folder's protected DACL, in SDDL: Administrators (BA) and SYSTEM (SY)
// full control, Users (BU) read and traverse (FILE_GENERIC_READ |
// FILE_EXECUTE), each inherited by files and folders below; nothing inherited
// from above.
inline constexpr wchar_t kMachineFolderSddl[] =
    L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

// Makes `path` such a folder: created with that DACL; an existing folder
// (not a link) is taken only when its owner is Administrators, SYSTEM or
// this process's own user (one that an ordinary user made is not), and gets
// the DACL anew. False, with the last error set (ERROR_INVALID_OWNER for a
// foreign owner), when the folder cannot be had so.
bool PrepareMachineFolder(const std::wstring& path);

// The owner rule above: Administrators (S-1-5-32-544), SYSTEM (S-1-5-18) or
// this process's user; owner is a SID.
bool IsTrustedFolderOwner(void* owner);
