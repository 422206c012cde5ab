// The installation directory's one normal form, and the directory an
// unattended run without /D= follows an earlier installation into.
#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/unattended/DefaultInstallationDirectory.h"
#include "app/steps/InstallationDirectory.h"
#include "tests/support/FileTree.h"

namespace {

std::string CurrentDirectory() {
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  return current;
}

TEST(NormalInstallationDirectory, OneFormAsTheFileSystemReadsIt) {
  const std::string here = CurrentDirectory();
  struct Case {
    std::string typed;
    std::string normal;
  } cases[] = {
      {"D:\\Soft", "D:\\Soft"},
      {"D:\\Soft\\", "D:\\Soft"},
      {"D:\\\\Soft\\\\Norvane Apps", "D:\\Soft\\Norvane Apps"},
      {"D:/Soft/Apps/", "D:\\Soft\\Apps"},
      {"D:\\Soft\\.\\x\\..\\Apps", "D:\\Soft\\Apps"},
      {"D:\\..\\..", "D:\\"},
      {"D:\\", "D:\\"},
      {"D:/", "D:\\"},
      {"\\\\server\\share\\x\\", "\\\\server\\share\\x"},
      {"rel\\x", here + "\\rel\\x"},
      {".\\rel\\..\\y", here + "\\y"},
      // "D:\诺文 软件\乗": a space inside a name stays; 乗 (81 5C) ends in the
      // backslash byte and is no separator.
      {"D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\\x81\x5C",
       "D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\\x81\x5C"},
  };
  for (const Case& c : cases) {
    // Starting from a wrong text makes a call fail that returns true without writing its result.
    AnsiText normal = "garbage";
    EXPECT_TRUE(NormalInstallationDirectory(c.typed, normal)) << c.typed;
    EXPECT_EQ(normal, c.normal) << c.typed;
  }
}

TEST(NormalInstallationDirectory, RefusesWhatWindowsWouldTrimOrCannotName) {
  // The last entry ends in 81, a GBK lead byte with no trail byte after it.
  for (const char* typed : {"", " ", "D:\\Soft ", "D:\\Soft.", "D:\\Soft \\x", "D:/Soft./x",
                            "D:\\...", "rel ", "D:\\\x81"}) {
    AnsiText normal = "garbage";
    EXPECT_FALSE(NormalInstallationDirectory(typed, normal)) << typed;
    // A refusal must leave the caller's text untouched, not cleared or half normalised.
    EXPECT_EQ(normal, "garbage") << typed;
  }
}

// /D= naming the product folder itself (its last component "Norvane", in
// any case) names the directory above it; anything else stays as typed.
TEST(DirectoryOfNamedLocation, TheProductFolderNamedIsTheOneInstalledInto) {
  const std::string here = CurrentDirectory();
  struct Case {
    std::string typed;
    std::string directory;
  } cases[] = {
      {"C:\\Apps\\Norvane", "C:\\Apps"},
      {"C:\\Apps\\norvane", "C:\\Apps"},
      {"C:\\Apps\\NORVANE", "C:\\Apps"},
      {"C:\\Apps\\nOrVaNe\\", "C:\\Apps"},
      {"C:/Apps//Norvane/", "C:\\Apps"},
      {"C:\\Apps\\x\\..\\Norvane", "C:\\Apps"},
      {"C:\\Norvane", "C:\\"},
      {"\\\\server\\share\\Norvane", "\\\\server\\share"},
      {"Norvane", here},
      // "D:\诺文 软件\Norvane"
      {"D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE\\Norvane", "D:\\\xC5\xB5\xCE\xC4 \xC8\xED\xBC\xFE"},
      // One level only: an installation made into C:\Apps\Norvane earlier
      // has its product folder C:\Apps\Norvane\Norvane.
      {"C:\\Apps\\Norvane\\Norvane", "C:\\Apps\\Norvane"},
      // Other names stay as typed, spelling and all.
      {"C:\\Apps", "C:\\Apps"},
      {"C:/Apps/", "C:/Apps/"},
      {"C:\\Apps\\Norvane Apps", "C:\\Apps\\Norvane Apps"},
      {"C:\\Apps\\Norvane2", "C:\\Apps\\Norvane2"},
      {"C:\\Apps\\xNorvane", "C:\\Apps\\xNorvane"},
      {"C:\\Norvane\\Apps", "C:\\Norvane\\Apps"},
      {"C:\\Apps\\Norvane.zip", "C:\\Apps\\Norvane.zip"},
      // Without a normal form: as typed, for the installation to refuse.
      {"C:\\Apps\\Norvane ", "C:\\Apps\\Norvane "},
      {"C:\\Apps\\Norvane.", "C:\\Apps\\Norvane."},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectoryOfNamedLocation(c.typed), c.directory) << c.typed;
}

class EarlierInstallation : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("earlier-installation");
    ASSERT_TRUE(CreateDirectoryA(ProductFolder().c_str(), nullptr));
  }
  std::string ProductFolder() const { return *scratch / "Norvane"; }

  std::unique_ptr<ScratchDirectory> scratch;
};

TEST_F(EarlierInstallation, FollowedWhileItsUninstallerIsThere) {
  ASSERT_TRUE(WriteWholeFile(ProductFolder() + "\\Uninstall.exe", "MZ"));
  EXPECT_EQ(DirectoryOfEarlierInstallation(ProductFolder()), scratch->Path());
  // The entry's folder in another letter case names the same folder.
  std::string upper = ProductFolder();
  // The last seven characters are "Norvane", so only the product folder's own name changes case.
  upper.replace(upper.size() - 7, 7, "NORVANE");
  EXPECT_EQ(DirectoryOfEarlierInstallation(upper), scratch->Path());
}

TEST_F(EarlierInstallation, NotFollowedWithoutItsUninstallerOrOutsideAProductFolder) {
  // A directory named Uninstall.exe stands where the file should be, so a check for mere existence
  // would wrongly follow this folder.
  ASSERT_TRUE(CreateDirectoryA((ProductFolder() + "\\Uninstall.exe").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((*scratch / "Other").c_str(), nullptr));
  // This one is a real file, which leaves the folder's name as the reason to refuse "Other".
  ASSERT_TRUE(WriteWholeFile(*scratch / "Other\\Uninstall.exe", "MZ"));
  for (const std::string& location :
       {ProductFolder(), *scratch / "Missing\\Norvane", *scratch / "Other", std::string("Norvane"),
        std::string(""), ProductFolder() + "\\..\\Norvane"}) {
    EXPECT_EQ(DirectoryOfEarlierInstallation(location), "") << location;
  }
}

}  // namespace
