#include "app/InstallPaths.h"

#include "payload/ArchiveBytes.h"
#include "runtime/RuntimeServices.h"

AnsiText TemporaryArchivePath() {
  return GetRuntimeSpecialFolder(kTemporaryFolder) + kArchiveCopyName;
}

bool WriteArchiveCopy(const AnsiText& path) {
  return WriteStoredByteBlockToFile(path, ArchiveBytes);
}
