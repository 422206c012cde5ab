// The installer's product version, read from the version resource in place:
// this test program carries the installer's resources, so it must read what
// the version library reads from its own file.
#include "installation/ProductVersion.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(ProgramProductVersion, IsTheVersionResourcesProductVersion) {
  wchar_t self[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  DWORD ignored = 0;
  std::vector<BYTE> data(GetFileVersionInfoSizeW(self, &ignored));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(GetFileVersionInfoW(self, 0, static_cast<DWORD>(data.size()), data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string expected = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                               std::to_string(HIWORD(fixed->dwProductVersionLS)) + "." +
                               std::to_string(LOWORD(fixed->dwProductVersionLS));
  EXPECT_EQ(ProgramProductVersion(), expected);
  EXPECT_EQ(ProgramProductVersion(), "1.0.0.0");
}
