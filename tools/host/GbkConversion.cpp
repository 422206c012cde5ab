// The conversions of GbkText.h on the build machine, through the C
// library's iconv.
#include <iconv.h>

#include "tools/host/GbkText.h"

namespace {

bool Convert(const char* from, const char* to, const std::string& input, std::string& output) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  std::string result(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = result.data();
  std::size_t outLeft = result.size();
  const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // A non-zero count means characters were replaced rather than converted.
  if (converted != 0 || inLeft != 0) {
    return false;
  }
  result.resize(result.size() - outLeft);
  output = result;
  return true;
}

}  // namespace

bool Utf8ToGbk(const std::string& text, std::string& gbk) {
  return Convert("UTF-8", "GBK", text, gbk);
}

bool GbkToUtf8(const std::string& gbk, std::string& text) {
  return Convert("GBK", "UTF-8", gbk, text);
}
