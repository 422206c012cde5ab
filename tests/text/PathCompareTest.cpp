#include "text/PathCompare.h"

#include <gtest/gtest.h>

namespace {

// 丄 (U+4E04) is 0x81 0x41 and 乤 (U+4E64) 0x81 0x61 in GBK: their trail
// bytes are the letters A and a.
const AnsiText kTrailA = "\x81\x41";
const AnsiText kTrailSmallA = "\x81\x61";
// Ａ (U+FF21) and ａ (U+FF41), the full-width letters: A3 C1 and A3 E1.
const AnsiText kFullWidthA = "\xA3\xC1";
const AnsiText kFullWidthSmallA = "\xA3\xE1";

}  // namespace

TEST(SamePath, LetterCaseAsideAndNothingElse) {
  struct Case {
    AnsiText a;
    AnsiText b;
    bool same;
  } cases[] = {
      {"D:\\Soft\\Norvane.exe", "d:\\SOFT\\norvane.EXE", true},
      {"D:\\Soft", "D:\\Soft\\", false},
      {"", "", true},
      // Two characters whose trail bytes differ only in ASCII case.
      {"D:\\" + kTrailA, "D:\\" + kTrailSmallA, false},
      // Letter case beyond ASCII, as the file system folds it.
      {"D:\\" + kFullWidthA, "D:\\" + kFullWidthSmallA, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a << " | " << c.b;
    EXPECT_EQ(PathKey(c.a) == PathKey(c.b), c.same) << c.a << " | " << c.b;
  }
}

TEST(PathStartsWith, WholeFoldersOnly) {
  struct Case {
    AnsiText path;
    AnsiText folder;
    bool starts;
  } cases[] = {
      {"D:\\Soft\\Norvane\\a.dll", "d:\\soft\\", true},
      {"D:\\Software\\a.dll", "D:\\Soft\\", false},
      {"D:\\Soft\\", "D:\\Soft\\", true},
      {"D:\\Soft", "D:\\Soft\\", false},
      {"D:\\" + kTrailA + "\\x", "D:\\" + kTrailSmallA + "\\", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathStartsWith(c.path, c.folder), c.starts) << c.path << " | " << c.folder;
  }
}
