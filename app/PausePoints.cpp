#include "app/PausePoints.h"

#include <windows.h>

#include <string>

#include "archive/ArchiveExtractor.h"
#include "archive/ExtractionRecord.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring Variable(const wchar_t* name) {
  wchar_t value[512];
  const DWORD length = GetEnvironmentVariableW(name, value, 512);
  // A value that does not fit answers the size it needs, so 511 characters are the most that are
  // read; a longer value counts as unset.
  return length == 0 || length >= 512 ? std::wstring() : std::wstring(value, length);
}

const std::wstring& AskedPoint() {
  static const std::wstring point = Variable(L"NORVANE_PAUSE_AT");
  return point;
}

std::uint32_t chunksWritten = 0;
std::uint32_t undoSteps = 0;

}  // namespace

bool PausePointsAsked() {
  return !AskedPoint().empty();
}

void PauseIfAskedAt(const char* point, std::uint32_t count) {
  if (!PausePointsAsked())
    return;
  std::wstring name;
  for (const char* c = point; *c != '\0'; ++c)
    name += static_cast<wchar_t>(*c);
  if (count != 0)
    name += L"-" + std::to_wstring(count);
  if (name != AskedPoint())
    return;
  const std::wstring signal = Variable(L"NORVANE_PAUSE_SIGNAL");
  if (!signal.empty()) {
    UniqueHandle(CreateFileW(signal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  for (;;)
    Sleep(INFINITE);
}

void CountWalkPoints(ArchiveExtractor& extractor) {
  extractor.SetProgressHandler([](std::uint32_t done, std::uint32_t, ArchiveExtractor&) {
    if (done != 0)
      PauseIfAskedAt("entry", done);
  });
  extractor.tickHandler = [](ArchiveExtractor&) { PauseIfAskedAt("chunk", ++chunksWritten); };
}

UndoStepHook UndoPausePoints() {
  if (!PausePointsAsked())
    return {};
  return {[](void*) { PauseIfAskedAt("undo", ++undoSteps); }, nullptr};
}
