#include "installation/RunLog.h"

#include <windows.h>

#include "installation/ProductVersion.h"
#include "text/TextConversion.h"
#include "text/ZeroPadded.h"
#include "win/LinkFreeFolder.h"

bool RunLog::Create(const std::wstring& path) {
  // The old file is let go first: it was opened without write sharing, so opening the same path
  // again would fail. Lines still waiting in the buffer are discarded, not written.
  file_.Reset();
  buffer_.clear();
  if (path.empty())
    return false;
  // CREATE_ALWAYS: a log from an earlier run under the same name is
  // replaced, never appended to.
  file_ = UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file_.Valid();
}

void RunLog::Close() {
  Flush();
  file_.Reset();
}

std::wstring RunLog::Path() const {
  return IsOpen() ? FinalPathOf(file_.Get()) : std::wstring();
}

void RunLog::Line(std::string_view utf8) {
  if (!IsOpen())
    return;
  buffer_.append(utf8);
  buffer_.append("\r\n");
  if (buffer_.size() >= kRunLogBufferBytes)
    Flush();
}

bool RunLog::Flush() {
  if (!IsOpen() || buffer_.empty())
    return IsOpen();
  // The error of the step being logged stays the thread's last error.
  const DWORD error = GetLastError();
  DWORD written = 0;
  const bool whole = WriteFile(file_.Get(), buffer_.data(), static_cast<DWORD>(buffer_.size()),
                               &written, nullptr) != FALSE &&
                     written == buffer_.size();
  // Emptied after a failed write too, so a full disk neither makes the buffer grow nor has the
  // same lines tried again.
  buffer_.clear();
  SetLastError(error);
  return whole;
}

void WriteRunStart(RunLog& log, std::string_view program) {
  if (!log.IsOpen())
    return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  log.Line(std::string(program) + " " + ProgramProductVersion());
  log.Line("started: " + ZeroPadded(now.wYear, 4) + "-" + ZeroPadded(now.wMonth, 2) + "-" +
           ZeroPadded(now.wDay, 2) + " " + ZeroPadded(now.wHour, 2) + ":" +
           ZeroPadded(now.wMinute, 2) + ":" + ZeroPadded(now.wSecond, 2));
  log.Line("command line: " + Utf8OfWide(GetCommandLineW()));
  log.Flush();
}

void WriteRunEnd(RunLog& log, std::int32_t exitCode) {
  log.Line("exit code: " + std::to_string(exitCode));
  log.Flush();
}

std::string Utf8OfGbk(const AnsiText& text) {
  return Utf8OfWide(GbkToWideString(text));
}

std::string Utf8OfWide(std::wstring_view wide) {
  if (wide.empty())
    return {};
  const int units = static_cast<int>(wide.size());
  // The first call only measures; the second fills a string of exactly that size.
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0)
    return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::string WindowsErrorText(std::uint32_t error) {
  std::string text = "Windows error " + std::to_string(error);
  wchar_t message[512];
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     message, static_cast<DWORD>(std::size(message)), nullptr);
  // On failure the length is 0, so the view is empty and the uninitialised buffer is never read.
  std::wstring_view shown(message, length);
  while (!shown.empty() && (shown.back() == L'\r' || shown.back() == L'\n' || shown.back() == L' '))
    shown.remove_suffix(1);
  if (!shown.empty())
    text += ": " + Utf8OfWide(shown);
  return text;
}
