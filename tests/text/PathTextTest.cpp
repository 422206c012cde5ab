/*
 * Holds the path helpers for GBK text to tables of inputs and results. The helpers follow
 * different rules on purpose of their tables: EnsureTrailingBackslash judges by the last byte, so
 * 0x81 0x5C counts as ending in a backslash, while ContainsText and SplitPathSegments go by whole
 * characters. Making them uniform would break a row here. The rows share no state, and each names
 * its input or its description when it fails.
 */
#include "text/PathText.h"

#include <gtest/gtest.h>

namespace {

// 乗 (U+4E57) is 0x81 0x5C in GBK: its second byte is a backslash.
const AnsiText kCharEndingIn5C = "\x81\x5C";
// 安装 (install), two ordinary GBK characters.
const AnsiText kAnZhuang = "\xB0\xB2\xD7\xB0";

}  // namespace

// A forward slash does not count as the ending, so "D:/Soft/" still gets a backslash. Empty text
// becomes a lone backslash rather than staying empty.
TEST(EnsureTrailingBackslash, Table) {
  struct Case {
    AnsiText text;
    AnsiText expected;
  } cases[] = {
      {"D:\\Soft", "D:\\Soft\\"},
      {"D:\\Soft\\", "D:\\Soft\\"},
      {"", "\\"},
      {"D:/Soft/", "D:/Soft/\\"},
      {"D:\\" + kAnZhuang, "D:\\" + kAnZhuang + "\\"},
      // Last-byte rule: the GBK character's second byte counts as a backslash.
      {"D:\\" + kCharEndingIn5C, "D:\\" + kCharEndingIn5C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnsureTrailingBackslash(c.text), c.expected) << c.text;
  }
}

// The extension keeps its dot and starts at the last one, so "archive.tar.gz" gives ".gz". A dot
// in a folder name does not count: "C:\a.dir\run" has no extension.
TEST(ExtensionOf, Table) {
  struct Case {
    AnsiText path;
    AnsiText expected;
  } cases[] = {
      {"D:\\Soft\\Norvane\\Norvane.exe", ".exe"},
      {"C:\\Tools\\run", ""},
      {"", ""},
      {"C:\\a.dir\\run", ""},
      {"archive.tar.gz", ".gz"},
      {"C:\\" + kAnZhuang + ".txt", ".txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtensionOf(c.path), c.expected) << c.path;
  }
}

// A path that ends in a backslash has an empty file name with either setting. A path without a
// backslash is a file name as a whole.
TEST(FileNameOf, Table) {
  struct Case {
    AnsiText path;
    bool withExtension;
    AnsiText expected;
  } cases[] = {
      {"C:\\Links\\Tool.lnk", false, "Tool"},
      {"C:\\Links\\Tool.lnk", true, "Tool.lnk"},
      {"C:\\Links\\", false, ""},
      {"C:\\Links\\", true, ""},
      {"Tool", false, "Tool"},
      {"", true, ""},
      {"D:\\" + kAnZhuang + "\\" + kAnZhuang + ".exe", false, kAnZhuang},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameOf(c.path, c.withExtension), c.expected) << c.path;
  }
}

TEST(ContainsText, Table) {
  struct Case {
    // Printed in place of the text, because some rows hold bytes that do not read as characters.
    const char* what;
    AnsiText text;
    AnsiText part;
    bool ignoreCase;
    bool expected;
  } cases[] = {
      {"folded", "Tool.LNK", ".lnk", true, true},
      {"not folded", "Tool.LNK", ".lnk", false, false},
      {"exact", "Tool.lnk", ".lnk", false, true},
      {"absent", "Tool.exe", ".lnk", true, false},
      {"longer than the text", "a", "ab", false, false},
      {"empty text", "", "a", false, false},
      {"second byte 0x5C is not a backslash", "D:" + kCharEndingIn5C, "\\", false, false},
      {"a real backslash after it is found", "D:" + kCharEndingIn5C + "\\", "\\", false, true},
      {"GBK part at a boundary", "D:\\" + kAnZhuang, kAnZhuang, false, true},
      // 0xB2 0xD7 spans the boundary between 安 and 装: never a match.
      {"GBK part across a boundary", kAnZhuang, "\xB2\xD7", false, false},
      {"non-ASCII bytes are not folded", "\xC1", "\xE1", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsText(c.text, c.part, c.ignoreCase), c.expected) << c.what;
  }
}

// One empty run at the end is dropped and the other empty runs stay. "\" has an empty run on each
// side and yields one empty segment, while empty text yields none.
TEST(SplitPathSegments, Table) {
  using Segments = std::vector<AnsiText>;
  struct Case {
    AnsiText text;
    Segments expected;
  } cases[] = {
      {"D:\\Soft\\Norvane\\Norvane.exe", {"D:", "Soft", "Norvane", "Norvane.exe"}},
      {"D:\\Soft\\", {"D:", "Soft"}},
      {"a\\\\b", {"a", "", "b"}},
      {"calc.exe", {"calc.exe"}},
      {"", {}},
      {"\\", {""}},
      {"\\a", {"", "a"}},
      // The second byte of 乗 is not a separator.
      {"D:\\" + kCharEndingIn5C + "x\\y", {"D:", kCharEndingIn5C + "x", "y"}},
      {"D:\\" + kCharEndingIn5C, {"D:", kCharEndingIn5C}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitPathSegments(c.text), c.expected) << c.text;
  }
}
