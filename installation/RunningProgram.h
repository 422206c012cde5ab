#pragma once
// Whether a program file is running: some process of the session's machine
// has that very file as its image. Both programs ask it for the installed
// Norvane.exe before they change anything: files of a running program
// cannot be replaced or removed, and a half-replaced or half-removed product
// is worse than none changed.

#include "text/ByteBlock.h"

// programPath: the program's path, GBK text (code page 936), absolute. True
// when a process's image is that file: the processes whose image has the
// same file name (letter case aside) are looked at, and one whose image
// path opens the same file-system object (volume and file index) counts. A
// file that does not exist, or a path that is not whole GBK, runs nowhere.
// A process this user may not query is not counted.
bool ProgramIsRunning(const AnsiText& programPath);
