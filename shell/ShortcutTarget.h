#pragma once
// The shortcut's target as the writers hand it to the shell.

#include <string>

#include "text/ByteBlock.h"

// The GBK target converted from code page 936. Wine's shell link keeps the
// target's path in the file only in the process ANSI code page (its link
// information has no Unicode path), so a target that code page cannot hold
// (诺文 under 1252 or 932) would be read back as "?" and start nothing. Such
// a target is given by its short (8.3) form instead, which is ASCII there and
// names the same file; Windows keeps a Unicode path as well and resolves the
// short form to the long one. The long form when there is no short form
// (the target does not exist, or the volume makes none) or the code page
// does not hold that one either.
std::wstring ShellTargetPath(const AnsiText& target);
