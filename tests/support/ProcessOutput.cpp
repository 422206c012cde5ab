/*
 * Runs a child with its standard output on an anonymous pipe, drains the pipe to its end and only
 * then waits for the exit code. The order matters: a child that fills the pipe blocks until
 * someone reads, so waiting first could hang both.
 */
#include "tests/support/ProcessOutput.h"

#include "win/UniqueHandle.h"

ProcessOutput RunForOutput(std::string commandLine) {
  ProcessOutput run;
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readHandle = nullptr;
  HANDLE writeHandle = nullptr;
  if (!CreatePipe(&readHandle, &writeHandle, &inherit, 0))
    return run;
  const UniqueHandle readEnd(readHandle);
  UniqueHandle writeEnd(writeHandle);
  // CreatePipe made both ends inheritable; this keeps the read end out of the child.
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd.Get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  run.started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process) != FALSE;
  // The child holds its own copy; the pipe ends when the child's copy goes.
  writeEnd.Reset();
  if (!run.started)
    return run;
  const UniqueHandle thread(process.hThread);
  const UniqueHandle child(process.hProcess);
  char buffer[4096];
  DWORD got = 0;
  // Once the last write end is closed, ReadFile fails and the loop ends.
  while (ReadFile(readEnd.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i) {
      if (buffer[i] != '\r')
        run.output.push_back(buffer[i]);
    }
  }
  WaitForSingleObject(child.Get(), INFINITE);
  GetExitCodeProcess(child.Get(), &run.exitCode);
  return run;
}
