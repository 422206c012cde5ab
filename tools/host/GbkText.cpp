#include "tools/host/GbkText.h"

#include <cstdio>

std::string DisplayName(const std::string& gbkName) {
  bool hasControl = false;
  for (unsigned char byte : gbkName) {
    hasControl = hasControl || byte < 0x20 || byte == 0x7F;
  }
  std::string text;
  if (!hasControl && GbkToUtf8(gbkName, text)) {
    return "\"" + text + "\"";
  }
  std::string escaped = "\"";
  for (unsigned char byte : gbkName) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      escaped += static_cast<char>(byte);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
      escaped += hex;
    }
  }
  return escaped + "\"";
}
