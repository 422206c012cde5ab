// The manifests the built programs carry (resource 1 of RT_MANIFEST, read
// from the executables as data): both programs and the UTF-8 test copy of
// the installer declare themselves system-DPI-aware, each in one
// windowsSettings element; the copy adds only its activeCodePage there.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>


namespace {

constexpr char kDpiAware[] =
    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>";
constexpr char kUtf8CodePage[] =
    "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"
    "</activeCodePage>";

std::string ManifestOf(const char* unixPath) {
  const std::string path = std::string("Z:") + unixPath;
  HMODULE image = LoadLibraryExA(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (image == nullptr)
    return std::string();
  std::string text;
  if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const void* bytes = LockResource(LoadResource(image, found));
    if (bytes != nullptr)
      text.assign(static_cast<const char*>(bytes), SizeofResource(image, found));
  }
  FreeLibrary(image);
  return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(Manifests, EveryProgramIsSystemDpiAwareInOneWindowsSettings) {
  const struct {
    const char* path;
    bool utf8;
  } programs[] = {
      {NORVANE_SETUP_EXE, false},
      {NORVANE_UNINSTALL_EXE, false},
      {NORVANE_SETUP_UTF8_EXE, true},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.path);
    const std::string manifest = ManifestOf(program.path);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_EQ(Count(manifest, kDpiAware), 1u);
    EXPECT_EQ(Count(manifest, "<windowsSettings>"), 1u);
    EXPECT_EQ(Count(manifest, kUtf8CodePage), program.utf8 ? 1u : 0u);
    EXPECT_EQ(Count(manifest, "dpiAwareness"), 0u) << "per-monitor awareness is not handled";
  }
}

}  // namespace
