#include "win/StepTrace.h"

#include <windows.h>

#include "win/UniqueHandle.h"

namespace {

struct StepMark {
  const char* name;  // the step, a string that outlives the process's marks
  LONGLONG count;    // QueryPerformanceCounter when it ended
};

constexpr int kMostMarks = 64;

// Zero-initialised statics: nothing to construct before the entry's mark.
wchar_t tracePath[MAX_PATH];
bool tracing;
StepMark marks[kMostMarks];
LONG markCount;  // marks taken; may pass kMostMarks, which are dropped

// Appends the decimal digits of `value` at `out`; the position after them.
char* Digits(char* out, LONGLONG value) {
  char reversed[24];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (length > 0)
    *out++ = reversed[--length];
  return out;
}

char* Text(char* out, const char* text, const char* end) {
  while (*text != '\0' && out < end)
    *out++ = *text++;
  return out;
}

}  // namespace

void StartStepTrace() {
  const DWORD length = GetEnvironmentVariableW(L"NORVANE_STEP_TRACE", tracePath, MAX_PATH);
  tracing = length > 0 && length < MAX_PATH;
}

void MarkStep(const char* name) {
  if (!tracing)
    return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const LONG index = InterlockedIncrement(&markCount) - 1;
  if (index < kMostMarks)
    marks[index] = {name, now.QuadPart};
}

void WriteStepTrace() {
  if (!tracing)
    return;
  // At most 64 lines of a count and a name: written in one piece.
  static char text[kMostMarks * 96 + 64];
  char* const end = text + sizeof text - 32;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  char* out = Text(text, "frequency ", end);
  out = Digits(out, frequency.QuadPart);
  out = Text(out, "\r\n", end);
  const LONG count = markCount < kMostMarks ? markCount : kMostMarks;
  for (LONG i = 0; i < count && out < end - 64; ++i) {
    out = Digits(out, marks[i].count);
    out = Text(out, " ", end);
    out = Text(out, marks[i].name, end - 2);
    out = Text(out, "\r\n", end);
  }
  const UniqueHandle file(CreateFileW(tracePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file)
    WriteFile(file.Get(), text, static_cast<DWORD>(out - text), &written, nullptr);
}
