#pragma once
// Services of the runtime that handlers call: the information message box,
// the runtime's special folders and writing a byte block to a file.

#include <windows.h>

#include <cstdint>

#include "text/ByteBlock.h"

// A message box with MessageBoxA's styles and answer, without owner window;
// MB_TASKMODAL is added to every style that lacks MB_SYSTEMMODAL. The GBK
// texts are converted with code page 936 and shown through the wide
// function, so they read right whatever the process ANSI code page.
int ShowInformationBox(const AnsiText& text, std::uint32_t style, const AnsiText& caption);

inline constexpr std::int32_t kTemporaryFolder = 11;

// Type 11: the temporary directory as GetTempPathW reports it, as GBK (code
// page 936, whatever the process code page), with one backslash appended
// when its last byte is not one; the empty text when GetTempPathW fails,
// when the directory takes 260 GBK bytes or more (the 260-byte buffer of
// GetTempPathA on a Chinese Windows), or when it holds a character GBK
// cannot hold (its GBK text would name another folder). Other types: the
// empty text.
AnsiText GetRuntimeSpecialFolder(std::int32_t type);

// Creates the file (or truncates it), opened for exclusive access, and writes
// all `length` bytes in one WriteFile. False when the path is empty (nothing
// is done), the file cannot be opened or the write fails or falls short; a
// file that took only part of the bytes is then deleted. The GBK path is
// converted exactly with code page 936 for the wide file function; a path
// that is not whole GBK is refused.
bool WriteBytesToFile(const AnsiText& path, const std::uint8_t* bytes, std::uint32_t length);
bool WriteByteBlockToFile(const AnsiText& path, const ByteBlock& block);
// A block stored in the program image, written straight from there.
bool WriteStoredByteBlockToFile(const AnsiText& path, const StoredByteBlockHeader& block);
