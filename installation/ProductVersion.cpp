#include "installation/ProductVersion.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The start of a VS_VERSIONINFO resource: its header and key, padded to a
// 32-bit boundary, then the VS_FIXEDFILEINFO. Read from the resource in
// place, without the version library (version.dll is no known system
// library and would be looked for beside the program first).
struct VersionInfoStart {
  std::uint16_t length;       // bytes of the whole VS_VERSIONINFO
  std::uint16_t valueLength;  // bytes of the VS_FIXEDFILEINFO after the key
  std::uint16_t type;         // 0: a binary value
  wchar_t key[16];            // L"VS_VERSION_INFO" and its terminator
  std::uint16_t padding;      // to the 32-bit boundary of the value
  VS_FIXEDFILEINFO fixed;     // the fixed part
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
static_assert(offsetof(VersionInfoStart, valueLength) == 2);
static_assert(offsetof(VersionInfoStart, key) == 6);
static_assert(offsetof(VersionInfoStart, fixed) == 40);
static_assert(sizeof(VersionInfoStart) == 92);

constexpr DWORD kFixedSignature = 0xFEEF04BD;
// RT_VERSION, whose macro is the ANSI form without UNICODE defined.
constexpr WORD kVersionResourceType = 16;

}  // namespace

AnsiText ProgramProductVersion() {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO),
                                    MAKEINTRESOURCEW(kVersionResourceType));
  const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(nullptr, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr || SizeofResource(nullptr, found) < sizeof(VersionInfoStart))
    return {};
  VersionInfoStart start;
  std::memcpy(&start, bytes, sizeof(start));
  if (start.valueLength != sizeof(VS_FIXEDFILEINFO) ||
      std::wmemcmp(start.key, L"VS_VERSION_INFO", 16) != 0 ||
      start.fixed.dwSignature != kFixedSignature)
    return {};
  const DWORD parts[] = {
      HIWORD(start.fixed.dwProductVersionMS), LOWORD(start.fixed.dwProductVersionMS),
      HIWORD(start.fixed.dwProductVersionLS), LOWORD(start.fixed.dwProductVersionLS)};
  AnsiText version;
  for (const DWORD part : parts) {
    if (!version.empty())
      version += '.';
    version += std::to_string(part);
  }
  return version;
}
