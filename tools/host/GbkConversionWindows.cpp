// The conversions of GbkText.h where the checker's rules are built for
// Windows (the agreement test runs them beside the extractor): through
// UTF-16 with code page 936, refusing what has no exact counterpart.
#include <windows.h>

#include "tools/host/GbkText.h"

namespace {

bool Convert(UINT from, UINT to, const std::string& input, std::string& output) {
  if (input.empty()) {
    output.clear();
    return true;
  }
  const int inputLength = static_cast<int>(input.size());
  const int wideLength =
      MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, input.data(), inputLength, nullptr, 0);
  if (wideLength <= 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, input.data(), inputLength, wide.data(),
                      wideLength);
  BOOL defaultUsed = FALSE;
  BOOL* defaultFlag = to == CP_UTF8 ? nullptr : &defaultUsed;
  const DWORD flags = to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int length =
      WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0, nullptr, defaultFlag);
  if (length <= 0 || defaultUsed) {
    return false;
  }
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(to, flags, wide.data(), wideLength, result.data(), length, nullptr,
                      defaultFlag);
  if (defaultUsed) {
    return false;
  }
  output = result;
  return true;
}

}  // namespace

bool Utf8ToGbk(const std::string& text, std::string& gbk) {
  return Convert(CP_UTF8, 936, text, gbk);
}

bool GbkToUtf8(const std::string& gbk, std::string& text) {
  return Convert(936, CP_UTF8, gbk, text);
}
