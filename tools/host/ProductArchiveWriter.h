#pragma once
// Writes the product archive in the layout the installer's build expects:
// directory entries stored with sizes and CRC 0, version needed 10 and
// attribute 0x10; files deflated, version needed 20, attribute 0x20; every
// entry with flags 0, version made by 0x001F (MS-DOS, format 3.1), one fixed
// MS-DOS time, an Info-ZIP Unicode Path field in both headers and an NTFS
// time field in the central directory; no archive comment.

#include <string>
#include <vector>

struct ProductEntry {
  std::string gbkName;   // the name stored in the headers
  std::string utf8Name;  // the name stored in the Unicode Path field
  bool directory;        // the name ends in "/" and there is no data
  std::string content;   // the file's bytes
};

// Writes the entries in order to `path` (through a temporary file beside it,
// so that a failure leaves no partial archive). On failure `error` says why.
bool WriteProductArchive(const std::vector<ProductEntry>& entries, const std::string& path,
                         std::string& error);
