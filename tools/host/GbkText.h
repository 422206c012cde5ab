#pragma once
// Conversions between GBK (code page 936) bytes and UTF-8 on the build
// machine, through the C library's iconv. Used for the product's names (GBK
// in the archive, UTF-8 in the Unicode Path field) and for messages.

#include <string>

// False when `text` holds a sequence that has no exact counterpart.
bool Utf8ToGbk(const std::string& text, std::string& gbk);
bool GbkToUtf8(const std::string& gbk, std::string& text);

// An archive name as a message shows it: in double quotes, in UTF-8 when the
// bytes are valid GBK without control characters, otherwise with every byte
// outside printable ASCII written as \xNN.
std::string DisplayName(const std::string& gbkName);
