#pragma once
// The wide form of the extraction record's paths. The record names files by
// their absolute paths, and a moved-aside name is a few characters longer
// than its file: such a path may pass MAX_PATH units where the entry's own
// target (kept below 260 GBK bytes, FileSystemPath.h) did not, so the file
// calls take the extended-length form (LongPathForm, win/WidePath.h) for
// long absolute paths.

#include <string>

#include "text/ByteBlock.h"

// A record's GBK path in LongPathForm, converted exactly from code page 936;
// empty when it is not whole GBK.
std::wstring RecordPathForm(const AnsiText& path);
