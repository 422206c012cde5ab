#pragma once
// A path component that Windows does not hold as typed: the file system
// drops a trailing space or dot from a name ("Soft " and "Soft." both open
// "Soft"), while the path's own text keeps it, so a folder made from such a
// text is another folder than the one its text names afterwards (and one
// with a trailing space, made through a lower-level call, cannot be removed
// from Explorer). The path is the wide one (UTF-16), so no second byte of a
// double-byte character is ever taken for a separator.

#include <string_view>

// True when a component between separators ("\" or "/") ends in a space or
// a dot, other than the components "." and "..", which name the folder
// itself and its parent. Empty components (doubled separators, a final
// separator) are not components.
bool HasTrimmedComponent(std::wstring_view path);
