// Target paths: the separator rule, the components that fail an entry, and
// the resolution check that keeps every target inside its destination.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/TargetPath.h"
#include "tests/support/FileTree.h"

namespace {

// 昞 in GBK: lead byte 0x95, second byte 0x5C.
const std::string kTrail5C = "\x95\x5C";

TEST(TargetPathTest, LastCharacterFollowsTheLeadByteRule) {
  struct Case {
    std::string text;
    bool endsWithBackslash;
  };
  const std::vector<Case> cases = {
      {"C:\\dir\\", true},
      {"C:\\dir", false},
      {"C:\\dir/", false},
      {"\\", true},
      {"", false},
      {"C:\\" + kTrail5C, false},  // the 0x5C is a second byte
      {"C:\\" + kTrail5C + "\\", true},
      {"C:\\a\x95", false},  // a lone lead byte at the end
      {"C:\\\x80\\", true},  // 0x80 is no lead byte in code page 936
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndsWithBackslashCharacter(c.text), c.endsWithBackslash) << c.text;
  }
}

TEST(TargetPathTest, JoinAddsOneBackslashAndConvertsSlashesByteForByte) {
  struct Case {
    std::string destination;
    std::string name;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"C:\\d", "a/b.txt", "C:\\d\\a\\b.txt"},
      {"C:\\d\\", "a/b.txt", "C:\\d\\a\\b.txt"},
      {"C:\\d/", "a/b.txt", "C:\\d/\\a\\b.txt"},
      {"C:\\" + kTrail5C, "a", "C:\\" + kTrail5C + "\\a"},
      {"C:\\d", kTrail5C + "/x/", "C:\\d\\" + kTrail5C + "\\x\\"},
      {"C:\\d", "a\\b", "C:\\d\\a\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinTargetPath(c.destination, ConvertEntryName(c.name)), c.target) << c.name;
  }
}

TEST(TargetPathTest, ComponentsSplitAtCharacterBoundaries) {
  EXPECT_EQ(NameComponents("a\\b\\"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(NameComponents("\\x"), (std::vector<std::string>{"", "x"}));
  EXPECT_EQ(NameComponents(kTrail5C + "..\\x"), (std::vector<std::string>{kTrail5C + "..", "x"}));
  EXPECT_EQ(NameComponents("\x80\\.."), (std::vector<std::string>{"\x80", ".."}));
}

TEST(TargetPathTest, UnsafeComponents) {
  const std::vector<std::string> unsafe = {"..",       "...",      ". .",        ".. ",     " ..",
                                           ". . .",    "CON",      "con",        "CoN.txt", "CON  ",
                                           "CON .txt", "CON.",     "NUL.tar.gz", "AUX",     "PRN",
                                           "COM1",     "com9.log", "LPT1",       "lpt9"};
  const std::vector<std::string> safe = {"",    ".",    ". ",   " ",    "a..",  "..a",
                                         ".a.", "CONX", "XCON", "CO",   "COM0", "COM10",
                                         "LPT", "LPT0", ".CON", "CON_", "a b",  kTrail5C + ".."};
  for (const std::string& component : unsafe) {
    EXPECT_TRUE(IsUnsafeComponent(component)) << "[" << component << "]";
  }
  for (const std::string& component : safe) {
    EXPECT_FALSE(IsUnsafeComponent(component)) << "[" << component << "]";
  }
}

class MakeTargetPathTest : public testing::Test {
 protected:
  ScratchDirectory scratch{"target-path-scratch"};
  std::string destination = scratch / "dest";
};

TEST_F(MakeTargetPathTest, NamesThatLeaveTheDestinationFail) {
  const std::vector<std::string> failing = {"../x",  "a/../x", "..\\x", "a\\..\\..\\x",
                                            ".. /x", ".../x",  "a/CON", "a/nul.txt/b",
                                            "COM1/", "a/b/.."};
  for (const std::string& name : failing) {
    AnsiText target = "unchanged";
    EXPECT_FALSE(MakeTargetPath(destination, name, target)) << name;
    EXPECT_EQ(target, "unchanged") << name;
  }
}

TEST_F(MakeTargetPathTest, AbsoluteLookingNamesStayBelowTheDestination) {
  // The plain concatenation puts each of these below the destination: a
  // doubled separator counts as one, and a drive letter after the first
  // component is just part of a name.
  for (const std::string name : {"/x", "\\x", "C:/x", "C:x", "./x", "a/./b"}) {
    AnsiText target;
    ASSERT_TRUE(MakeTargetPath(destination, name, target)) << name;
    EXPECT_EQ(target, JoinTargetPath(destination, ConvertEntryName(name))) << name;
    EXPECT_TRUE(ResolvesInsideDestination(destination, target)) << name;
  }
}

TEST_F(MakeTargetPathTest, DestinationsThatTheConcatenationWouldLeave) {
  struct Case {
    const char* what;
    std::string destination;
    std::string name;
  };
  const std::vector<Case> cases = {
      // "\" + "\server\share" is a UNC path.
      {"root with an absolute name", "\\", "/server/share/x"},
      // "/" + "\" already starts a UNC path.
      {"slash root", "/", "x"},
      // The appended backslash becomes the second byte of a lone lead byte,
      // gluing the name onto the destination's last component.
      {"destination ending in a lone lead byte", scratch / "d\x95", "x"},
  };
  for (const Case& c : cases) {
    AnsiText target;
    EXPECT_FALSE(MakeTargetPath(c.destination, c.name, target)) << c.what;
  }
  AnsiText target;
  EXPECT_TRUE(MakeTargetPath("\\", "x", target));
  EXPECT_EQ(target, "\\x");
}

TEST_F(MakeTargetPathTest, TargetsOf260BytesOrMoreFail) {
  const std::size_t room = kTargetPathLimit - destination.size() - 1;  // after "dest\"
  AnsiText target;
  EXPECT_TRUE(MakeTargetPath(destination, "a/" + std::string(room - 3, 'n'), target));
  EXPECT_EQ(target.size(), kTargetPathLimit - 1);
  EXPECT_FALSE(MakeTargetPath(destination, "a/" + std::string(room - 2, 'n'), target));
  EXPECT_FALSE(MakeTargetPath(destination, std::string(room + 40, 'n'), target));
}

}  // namespace
