#include "win/CompleteWrite.h"

bool WriteWholeBuffer(HANDLE file, const void* bytes, DWORD length, FileWriteCall write) {
  const auto* next = static_cast<const BYTE*>(bytes);
  while (length > 0) {
    DWORD put = 0;
    if (!write(file, next, length, &put, nullptr))
      return false;
    if (put == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    next += put;
    length -= put;
  }
  return true;
}
