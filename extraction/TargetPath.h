#pragma once
// Where an entry is written: the target path built from the destination and
// the entry's stored name, and the tests that keep every target inside the
// destination.
//
// The names are GBK and the targets reach the file system converted from
// code page 936 (archive/FileSystemPath.h), so characters follow code page
// 936 in every process (CodePageRule::kCodePage936 of text/DbcsPath.h): the
// second byte of a double-byte character is never taken for a backslash.
// The replacement of "/" by "\" works on single bytes (0x2F is never a
// second byte in GBK).

#include <windows.h>

#include <string>
#include <vector>

#include "text/ByteBlock.h"
#include "text/DbcsPath.h"

// Paths of this many bytes or more are longer than the ANSI file functions
// take; such a target fails its entry before anything is written.
inline constexpr std::size_t kTargetPathLimit = kAnsiPathLimit;

// True when the text's last character (the last-character rule) is "\".
bool EndsWithBackslashCharacter(const AnsiText& text);

// The entry name with every byte 0x2F ("/") replaced by 0x5C ("\").
AnsiText ConvertEntryName(const AnsiText& entryName);

// The destination, then one backslash unless the destination's last
// character is one, then the converted name.
AnsiText JoinTargetPath(const AnsiText& destination, const AnsiText& convertedName);

// The runs between backslashes of a converted name, split at character
// boundaries; empty runs included.
std::vector<AnsiText> NameComponents(const AnsiText& convertedName);

// True for a component that Windows resolves to something other than a file
// of that name in its parent directory:
// - only dots and spaces, with two dots or more ("..", "...", ".. "):
//   Windows trims trailing dots and spaces, so each of these climbs out;
// - a reserved device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
//   any case), alone or followed by an extension or by trailing spaces:
//   writing it would write into the device.
bool IsUnsafeComponent(const AnsiText& component);

// True when the target path, as the file system resolves it, is the
// destination or lies below it. Both are resolved the same way
// (GetFullPathNameW on their code page 936 forms), the destination with its
// separator, so a target that "..", a drive or a UNC start would take
// elsewhere is caught. False when either is not whole GBK.
bool ResolvesInsideDestination(const AnsiText& destination, const AnsiText& targetPath);

// The destination of one walk, converted and resolved once for the
// targets of all its entries (MakeTargetPath), as the per-entry check would
// do it again and again.
struct TargetRoot {
  AnsiText destination;  // as the walk was given it
  // The destination with its separator (JoinTargetPath(destination, {}))
  // converted exactly; empty when it is not whole GBK.
  std::wstring wide;
  // That resolved by GetFullPathNameW, with one final backslash; empty when
  // the conversion or the resolution failed.
  std::wstring resolved;
  DWORD resolveError = ERROR_SUCCESS;  // GetFullPathNameW's when it failed
};
TargetRoot MakeTargetRoot(const AnsiText& destination);

// One entry's target in the forms its calls take, each made once.
struct EntryTarget {
  AnsiText path;          // the join, GBK: what the record names when the entry fails
  std::wstring wide;      // as the wide file functions take it (FileSystemPathOf)
  std::wstring absolute;  // wide resolved against the current directory (FullFileSystemPathOf)
};

// The target of an entry below root, or false when the entry must fail
// without anything being written: a component is unsafe, the path reaches
// kTargetPathLimit bytes, it is not whole GBK, it starts a UNC path that the
// destination does not start, or it resolves outside the destination.
bool MakeTargetPath(const TargetRoot& root, const AnsiText& entryName, EntryTarget& target);
// The same for a destination made into its root here. wideTargetPath: the
// same path as the wide file functions take it (FileSystemPathOf).
bool MakeTargetPath(const AnsiText& destination, const AnsiText& entryName, AnsiText& targetPath,
                    std::wstring& wideTargetPath);
bool MakeTargetPath(const AnsiText& destination, const AnsiText& entryName, AnsiText& targetPath);

// Where the entry of that name lands for destination, as an absolute path:
// the walk's join (JoinTargetPath, the last-character rule: D:\乗 and
// D:\乗\ give D:\乗\Norvane) resolved against the current directory as
// the file functions resolve it (FullFileSystemPathOf), so a relative
// destination gives the folder the entry was unpacked under. The empty text
// when the path, or what it resolves to, is not whole GBK.
AnsiText LandingPathOf(const AnsiText& destination, const AnsiText& entryName);
