#pragma once
// A minimal host for the ZIP component in a console program: it hands the
// component its host routine, makes a hidden parent window and the
// component's window under it, and calls ExtractArchive through argument
// cells as a form runtime does. One session per process.

#include <windows.h>

#include <cstdint>

// Told every ExtractionProgress percentage as it is raised.
using ProgressSink = void (*)(std::int32_t percentage, void* context);

class ComponentSession {
 public:
  ComponentSession(ProgressSink sink, void* context);
  ~ComponentSession();
  ComponentSession(const ComponentSession&) = delete;
  ComponentSession& operator=(const ComponentSession&) = delete;

  // Links the component to this session's host routine and creates its
  // window; false (with GetLastError) when a window cannot be created.
  bool Open();
  // ExtractArchive on the two texts: 1, 0 or -1.
  std::int32_t Extract(const char* archivePath, const char* destination);

 private:
  static std::int32_t __stdcall HostRoutine(std::int32_t code, std::uint32_t firstValue,
                                            std::uint32_t secondValue);

  ProgressSink sink;
  void* context;
  HWND parent = nullptr;
  void* componentObject = nullptr;  // the component's window object, as interface 1 answered it
};
