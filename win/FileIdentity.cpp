#include "win/FileIdentity.h"

#include "win/UniqueHandle.h"

std::optional<FileIdentity> IdentityOfHandle(HANDLE object) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(object, &information))
    return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                      information.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOfPath(const std::wstring& path) {
  // Attributes only, every sharing mode: asking takes nothing from another
  // program that has the object open. A folder opens with backup semantics.
  const UniqueHandle object(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!object)
    return std::nullopt;
  return IdentityOfHandle(object.Get());
}
