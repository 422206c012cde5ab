#pragma once
// The rules an entry name must keep so that the installer can unpack it on
// Windows. Names are GBK bytes with "/" as separator. A byte from 0x81 to
// 0xFE followed by a trail byte (0x40 to 0xFE but 0x7F) is one two-byte
// character, even when the trail byte is 0x5C ("\") or 0x7C ("|"); a lead
// byte before any other byte is a fault of the name: the installer reads
// every lead byte together with the byte after it (IsDBCSLeadByte), so
// "a\x81/b" would become the one component "a\x81\\b" on disk. A
// single-byte "\" is a separator too: Windows reads it as one when the name
// becomes a path.

#include <string>
#include <vector>

constexpr std::size_t kMaximumNameLength = 259;

// The name's components between separators, in order; empty ones (from a
// doubled separator or the "/" that ends a directory name) are left out.
std::vector<std::string> SplitNameComponents(const std::string& name);

// True when the name's last character (not merely its last byte) is "/" or
// "\": the installer makes a directory of such an entry.
bool EndsWithSeparator(const std::string& name);

// The name as Windows compares paths: its components joined by "/", every
// single-byte ASCII letter in upper case (the second byte of a two-byte
// character is left alone). Two names with one key name one file.
std::string EntryNameKey(const std::string& name);

// True when `text` is well-formed UTF-8 and holds a character beyond ASCII.
bool IsUtf8BeyondAscii(const std::string& text);

// Why the name breaks a rule, as "<rule>: <detail>"; empty when it keeps
// them all. `markedUtf8` is general-purpose bit 11 of its entry. The rules,
// in the order they are tested: a length of 1 to 259 bytes; a relative path;
// no ".." component; the top folder "Norvane/"; not marked UTF-8 while its
// bytes are UTF-8 beyond ASCII (the installer reads every name as code page
// 936; GBK bytes marked UTF-8, as some tools write them, are no UTF-8 and
// pass); every lead byte followed by a trail byte; and every component one
// that Windows can create as a file name (no reserved device name, alone or
// before an extension or trailing spaces, no dot or space at its end, no
// control character, none of < > : " | ? *).
std::string FindNameFault(const std::string& name, bool markedUtf8 = false);
