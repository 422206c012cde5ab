#pragma once
// The rules an entry name must keep so that the installer can unpack it on
// Windows. Names are GBK bytes with "/" as separator. A byte from 0x81 to
// 0xFE followed by a trail byte (0x40 to 0xFE but 0x7F) is one two-byte
// character, even when the trail byte is 0x5C ("\") or 0x7C ("|"); a lead
// byte before any other byte stands alone, and the byte after it is read as
// itself. A single-byte "\" is a separator too: Windows reads it as one when
// the name becomes a path.

#include <string>
#include <vector>

constexpr std::size_t kMaximumNameLength = 259;

// The name's components between separators, in order; empty ones (from a
// doubled separator or the "/" that ends a directory name) are left out.
std::vector<std::string> SplitNameComponents(const std::string& name);

// Why the name breaks a rule, as "<rule>: <detail>"; empty when it keeps
// them all. The rules, in the order they are tested: a length of 1 to 259
// bytes; a relative path; no ".." component; the top folder "Norvane/"; and
// every component one that Windows can create as a file name (no reserved
// device name with or without an extension, no dot or space at its end, no
// control character, none of < > : " | ? *).
std::string FindNameFault(const std::string& name);
