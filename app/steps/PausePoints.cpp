#include "app/steps/PausePoints.h"

#include <windows.h>

#include <string>

#include "extraction/ArchiveExtractor.h"
#include "extraction/ExtractionRecord.h"
#include "win/FileCalls.h"
#include "win/UniqueHandle.h"
#include "zipcomponent/HostChunkHandler.h"

namespace {

std::wstring Variable(const wchar_t* name) {
  wchar_t value[512];
  const DWORD length = GetEnvironmentVariableW(name, value, 512);
  return length == 0 || length >= 512 ? std::wstring() : std::wstring(value, length);
}

const std::wstring& AskedPoint() {
  static const std::wstring point = Variable(L"NORVANE_PAUSE_AT");
  return point;
}

// How often a held point looks whether its signal file is still there.
constexpr DWORD kSignalLookMilliseconds = 10;

std::uint32_t chunksWritten = 0;
std::uint32_t undoSteps = 0;
std::uint32_t foldersMoved = 0;
std::uint32_t moveLines = 0;
std::uint32_t moves = 0;

void CountChunk(ArchiveExtractor&) {
  PauseIfAskedAt("chunk", ++chunksWritten);
}

}  // namespace

bool PausePointsAsked() {
  return !AskedPoint().empty();
}

void PauseIfAskedAt(const char* point, std::uint32_t count) {
  if (!PausePointsAsked())
    return;
  // The point's ASCII name widened as it is, the count in decimal digits
  // (std::to_wstring would bring in the C library's wide printf).
  std::string narrow = point;
  if (count != 0)
    narrow += "-" + std::to_string(count);
  const std::wstring name(narrow.begin(), narrow.end());
  if (name != AskedPoint())
    return;
  const std::wstring signal = Variable(L"NORVANE_PAUSE_SIGNAL");
  const bool told =
      !signal.empty() && UniqueHandle(CreateFileW(signal.c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
                             .Valid();
  if (!told) {
    for (;;)
      Sleep(INFINITE);
  }
  while (PathExists(signal))
    Sleep(kSignalLookMilliseconds);
}

void CountWalkPoints(ArchiveExtractor& extractor) {
  extractor.SetProgressHandler([](std::uint32_t done, std::uint32_t, ArchiveExtractor&) {
    if (done != 0)
      PauseIfAskedAt("entry", done);
  });
  extractor.chunkHandler = &CountChunk;
}

void CountComponentWalkPoints() {
  if (PausePointsAsked())
    SetHostChunkHandler(&CountChunk);
}

StepHook UndoPausePoints() {
  if (!PausePointsAsked())
    return {};
  return {[](void*) { PauseIfAskedAt("undo", ++undoSteps); }, nullptr};
}

StepHook FolderMovePausePoints() {
  if (!PausePointsAsked())
    return {};
  return {[](void*) { PauseIfAskedAt("aside", ++foldersMoved); }, nullptr};
}

void CountMovePoints(ExtractionRecord& record) {
  if (PausePointsAsked())
    record.movedHook = {[](void*) { PauseIfAskedAt("moved", ++moves); }, nullptr};
}

void PauseAfterMoveLine() {
  if (PausePointsAsked())
    PauseIfAskedAt("moving", ++moveLines);
}
