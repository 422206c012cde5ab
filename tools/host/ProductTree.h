#pragma once
// The shape of the default product: every entry of the archive in archive
// order, each directory before the entries inside it. Names are written here
// in UTF-8 and stored in the archive as GBK.

#include <cstdint>
#include <vector>

enum class ContentKind {
  Directory,     // a directory entry, no data
  MainProgram,   // the built Norvane.exe, read from disk
  ChineseText,   // GBK prose
  EnglishText,   // ASCII prose
  MarkupText,    // XML/HTML-like text
  TableText,     // comma-separated rows of numbers under a Chinese header line
  SettingsText,  // INI sections of key=value lines
  Binary,        // code-, data- and string-table-like bytes
  Media,         // incompressible bytes behind a small format header
};

struct ProductItem {
  const char* utf8Name;  // "Norvane/..." with "/" separators; directories end in "/"
  ContentKind kind;
  std::uint32_t size;  // bytes of generated content; 0 for directories and the program
};

const std::vector<ProductItem>& ProductItems();
