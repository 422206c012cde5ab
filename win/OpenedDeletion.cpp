/*
 * Marks an object for deletion through its handle, with a second attempt only when the first is
 * refused and the object is read-only. After a refused mark the last error is the mark's own,
 * since RemoveTree reads it to tell a folder that is not empty yet from other refusals.
 */
#include "win/OpenedDeletion.h"

namespace {

bool MarkForDeletion(HANDLE object) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(object, FileDispositionInfo, &disposition,
                                    sizeof(disposition)) != FALSE;
}

bool SetAttributes(HANDLE object, FILE_BASIC_INFO basic, DWORD attributes) {
  // Zero times leave the times as they are; zero attributes would too, so
  // a file with none left is given the normal attribute.
  basic.CreationTime.QuadPart = 0;
  basic.LastAccessTime.QuadPart = 0;
  basic.LastWriteTime.QuadPart = 0;
  basic.ChangeTime.QuadPart = 0;
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return SetFileInformationByHandle(object, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

}  // namespace

bool DeleteOpenedObject(HANDLE object) {
  if (MarkForDeletion(object))
    return true;
  // Kept because the attribute query may overwrite it.
  const DWORD error = GetLastError();
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(object, FileBasicInfo, &basic, sizeof(basic)) ||
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
    SetLastError(error);
    return false;
  }
  const DWORD attributes = basic.FileAttributes;
  if (!SetAttributes(object, basic, attributes & ~FILE_ATTRIBUTE_READONLY))
    return false;
  if (MarkForDeletion(object))
    return true;
  const DWORD refused = GetLastError();
  // basic was passed by value, but the original attributes are given explicitly; this call can
  // change the last error, hence the copy in refused.
  SetAttributes(object, basic, attributes);
  SetLastError(refused);
  return false;
}
