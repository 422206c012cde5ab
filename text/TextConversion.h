#pragma once
// Conversions between 8-bit text and UTF-16 blocks, over the platform's
// MultiByteToWideChar and WideCharToMultiByte with the code page explicit.
// A conversion the platform refuses yields the empty block or text.

#include <cstdint>
#include <string>

#include "text/ByteBlock.h"

// The GBK code page of every text of this system.
inline constexpr std::uint32_t kGbkCodePage = 936;
// The process ANSI code page (CP_ACP).
inline constexpr std::uint32_t kProcessCodePage = 0;

// bytes: 8-bit text, with or without a terminator; it ends at its first zero
// byte. Result: UTF-16 units plus one zero unit, or empty.
ByteBlock AnsiToWide(const ByteBlock& bytes, std::uint32_t codePage);

// AnsiToWide over the text in code page 936; with cutAtNul the result goes
// through WideTrimAtNul without a terminator.
ByteBlock TextToWide(const AnsiText& text, bool cutAtNul = false);

// block: UTF-16 units, with or without a terminator; it ends at its first
// zero unit. Characters the code page lacks become its default character,
// never a best-fit look-alike.
AnsiText WideToAnsi(const ByteBlock& block, std::uint32_t codePage = kProcessCodePage);

// WideToAnsi in code page 936.
AnsiText WideToText(const ByteBlock& block);

// The units before the first zero unit (a trailing odd byte dropped), with
// one zero unit appended when addTerminator is set; empty when none.
ByteBlock WideTrimAtNul(const ByteBlock& block, bool addTerminator = false);

// The units of a UTF-16 block up to its first zero unit, as a wide string
// for the platform's wide functions.
std::wstring WideString(const ByteBlock& block);

// The same, straight from a GBK text: TextToWide without the block.
std::wstring GbkToWideString(const AnsiText& text);

// Exact conversions for paths and other texts that name something: a text
// that cannot cross whole is refused instead of carried over with stand-in
// characters, which would name another file or folder (a look-alike).
//
// A GBK text as UTF-16 for the wide platform functions (code page 936,
// whatever the process code page); false when its bytes are not whole GBK:
// a lone lead byte, or a pair that code page 936 does not map. The empty
// text gives the empty string.
bool GbkToWideExact(const AnsiText& text, std::wstring& wide);

// UTF-16 (up to its first zero unit) as GBK; false when a character has no
// GBK form of its own: no best-fit stand-in (U+0100 would become 0xA8 0xA1,
// a different letter), no default character, and the result must read back
// as the same units. The empty string gives the empty text.
bool WideToGbkExact(const std::wstring& wide, AnsiText& text);

// True when the process ANSI code page holds the text whole: converted to it
// and back (CP_ACP both ways), it is the very same units. What an 8-bit
// platform function would give or take of it is then exact.
bool ProcessCodePageHolds(const std::wstring& wide);

// A UTF-16 block of `count` units followed by one zero unit (the form the
// shell functions' answers take); the empty block when count is 0.
ByteBlock WideBlockOfUnits(const wchar_t* units, std::size_t count);
