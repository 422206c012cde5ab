#pragma once
// Small operations on 8-bit paths, by the rules of text/DbcsPath.h:
// - Character boundaries (ContainsText, SplitPathSegments): the fixed GBK
//   lead-byte rule (CodePageRule::kFixedGbk), so the second byte of a GBK
//   character never matches "\" or "." on its own.
// - Last-byte tests (EnsureTrailingBackslash, FileNameOf): the last byte is
//   looked at, not the last character (LastByteIs); a GBK character whose
//   second byte is 0x5C counts there as a trailing backslash.

#include <vector>

#include "text/ByteBlock.h"

// The text with one backslash appended unless its last byte is one; the
// empty text becomes "\".
AnsiText EnsureTrailingBackslash(const AnsiText& text);

// The extension of the last component as PathFindExtensionA finds it, dot
// included; empty when there is none.
AnsiText ExtensionOf(const AnsiText& path);

// The file-name part as PathFindFileNameA finds it; empty when that part ends
// in a backslash. Without withExtension the extension is cut off.
AnsiText FileNameOf(const AnsiText& path, bool withExtension = false);

// True when part occurs in text at a character boundary. ignoreCase folds
// ASCII letters only.
bool ContainsText(const AnsiText& text, const AnsiText& part, bool ignoreCase);

// The runs between backslashes at character boundaries; inner empty segments
// stay, a final empty one is dropped; the empty text gives no segment.
std::vector<AnsiText> SplitPathSegments(const AnsiText& text);
