// A file's identity and the open below a folder that never passes through a
// link, on real folders of the Wine prefix with Unix links in them (the
// only links Wine 8 has; tests/support/UnixLink.h).
#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "tests/support/UnixLink.h"
#include "win/FileIdentity.h"
#include "win/LinkFreeFolder.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring Wide(const std::string& gbk) {
  const int length =
      MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
  return wide;
}

class LinkFreeFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(Folder().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((Folder() + "\\bin").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(Folder() + "\\bin\\a.dll", "ours"));
    ASSERT_TRUE(CreateDirectoryA(Elsewhere().c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(Elsewhere() + "\\victim.txt", "not ours"));
  }
  // "产品": the folder below which nothing may pass through a link.
  std::string Folder() const { return scratch / "\xB2\xFA\xC6\xB7"; }
  std::string Elsewhere() const { return scratch / "elsewhere"; }
  std::unique_ptr<ScopedUnixLink> LinkInFolder(const std::string& name, const std::string& target) {
    return std::make_unique<ScopedUnixLink>(UnixPathOf(Wide(target)),
                                            UnixPathOf(Wide(Folder())) + "/" + name,
                                            Wide(Folder() + "\\" + name));
  }

  ScratchDirectory scratch{"link-free-folder-case"};
};

TEST_F(LinkFreeFolderTest, OpensWhatLiesBelowWhateverTheLetterCase) {
  const LinkFreeFolder folder(Wide(Folder()));
  ASSERT_TRUE(folder.Valid());
  EXPECT_EQ(folder.Path(), Wide(Folder()) + L"\\");
  for (const wchar_t* relative : {L"bin\\a.dll", L"BIN\\A.DLL", L"bin", L"bin\\"}) {
    OpenedBelow opened = folder.Open(relative, FILE_READ_ATTRIBUTES);
    EXPECT_EQ(opened.outcome, BelowFolder::kOpened) << testing::PrintToString(relative);
    EXPECT_TRUE(opened.handle.Valid());
  }
  const OpenedBelow file = folder.Open(L"bin\\a.dll", FILE_READ_ATTRIBUTES);
  EXPECT_EQ(IdentityOfHandle(file.handle.Get()), IdentityOfPath(Wide(Folder() + "\\bin\\a.dll")));
  // The same folder given with its backslash, or by its short name.
  EXPECT_EQ(LinkFreeFolder(Wide(Folder()) + L"\\").Open(L"bin\\a.dll", 0).outcome,
            BelowFolder::kOpened);
  wchar_t shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(Wide(Folder()).c_str(), shortName, MAX_PATH), 0u);
  EXPECT_EQ(LinkFreeFolder(shortName).Open(L"bin\\a.dll", 0).outcome, BelowFolder::kOpened);
}

TEST_F(LinkFreeFolderTest, TellsWhatIsMissingFromWhatCannotBeOpened) {
  const LinkFreeFolder folder(Wide(Folder()));
  EXPECT_EQ(folder.Open(L"bin\\gone.dll", 0).outcome, BelowFolder::kMissing);
  EXPECT_EQ(folder.Open(L"gone\\a.dll", 0).outcome, BelowFolder::kMissing);
  EXPECT_EQ(folder.Open(L"", 0).outcome, BelowFolder::kRefused);
  const LinkFreeFolder missing(Wide(Folder() + "\\gone"));
  EXPECT_FALSE(missing.Valid());
  EXPECT_EQ(missing.Open(L"a.dll", 0).outcome, BelowFolder::kRefused);
}

// A link to a folder, in the middle of the path or at its end, and a link
// to a file, each pointing out of the folder or to another place inside it
// (where a removal through it would take files under another name): what
// it points to is never handed out.
TEST_F(LinkFreeFolderTest, NeverHandsOutWhatALinkPointsTo) {
  // "数据", beside bin.
  const std::string inside = Folder() + "\\\xCA\xFD\xBE\xDD";
  ASSERT_TRUE(CreateDirectoryA(inside.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(inside + "\\victim.txt", "ours, under its own name"));
  for (const std::string& pointedAt : {Elsewhere(), inside}) {
    SCOPED_TRACE(pointedAt);
    const auto folderLink = LinkInFolder("docs", pointedAt);
    const auto fileLink = LinkInFolder("readme.txt", pointedAt + "\\victim.txt");
    ASSERT_TRUE(folderLink->Made());
    ASSERT_TRUE(fileLink->Made());
    // What Wine shows: a link to a folder is a reparse point, a link to a
    // file looks like a plain file.
    EXPECT_TRUE(IsLinkAttributes(GetFileAttributesW(Wide(Folder() + "\\docs").c_str())));
    EXPECT_FALSE(IsLinkAttributes(GetFileAttributesW(Wide(Folder() + "\\bin").c_str())));
    EXPECT_FALSE(IsLinkAttributes(INVALID_FILE_ATTRIBUTES));

    const LinkFreeFolder folder(Wide(Folder()));
    const std::optional<FileIdentity> victim = IdentityOfPath(Wide(pointedAt + "\\victim.txt"));
    const std::optional<FileIdentity> target = IdentityOfPath(Wide(pointedAt));
    ASSERT_TRUE(victim.has_value());
    for (const wchar_t* relative : {L"docs\\victim.txt", L"docs", L"readme.txt"}) {
      const OpenedBelow opened = folder.Open(relative, FILE_READ_ATTRIBUTES | DELETE);
      // Windows opens the link itself (kOpened, the link's own identity);
      // Wine follows it, and the final path tells.
      if (opened.outcome == BelowFolder::kOpened) {
        const std::optional<FileIdentity> reached = IdentityOfHandle(opened.handle.Get());
        EXPECT_NE(reached, victim) << testing::PrintToString(relative);
        EXPECT_NE(reached, target) << testing::PrintToString(relative);
      } else {
        EXPECT_EQ(opened.outcome, BelowFolder::kThroughLink) << testing::PrintToString(relative);
        EXPECT_FALSE(opened.handle.Valid());
      }
    }
    // Below a folder that is itself reached through a link, nothing else is
    // one: the folder is its owner's choice.
    const LinkFreeFolder throughLink(Wide(Folder() + "\\docs"));
    ASSERT_TRUE(throughLink.Valid());
    EXPECT_EQ(throughLink.Open(L"victim.txt", 0).outcome, BelowFolder::kOpened);
  }
  // The place inside, reached by its own name, is handed out.
  EXPECT_EQ(LinkFreeFolder(Wide(Folder())).Open(Wide("\xCA\xFD\xBE\xDD\\victim.txt"), 0).outcome,
            BelowFolder::kOpened);
}

TEST_F(LinkFreeFolderTest, FinalPathsComeWithoutTheLongPrefix) {
  const std::wstring path = Wide(Folder() + "\\bin\\a.dll");
  const UniqueHandle file(CreateFileW((L"\\\\?\\" + path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file.Valid());
  const std::wstring final = FinalPathOf(file.Get());
  ASSERT_GE(final.size(), 10u);
  EXPECT_NE(final.substr(0, 4), L"\\\\?\\") << testing::PrintToString(final);
  EXPECT_EQ(final.substr(final.size() - 10), L"\\bin\\a.dll") << testing::PrintToString(final);
  EXPECT_EQ(IdentityOfPath(final), IdentityOfPath(path));
  EXPECT_EQ(FinalPathOf(INVALID_HANDLE_VALUE), L"");
}

// One object however it is spelled, kept through a rename; another object
// is another identity.
TEST_F(LinkFreeFolderTest, AnIdentityBelongsToTheObject) {
  const std::optional<FileIdentity> folder = IdentityOfPath(Wide(Folder()));
  ASSERT_TRUE(folder.has_value());
  wchar_t shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(Wide(Folder()).c_str(), shortName, MAX_PATH), 0u);
  EXPECT_EQ(IdentityOfPath(shortName), folder);
  EXPECT_EQ(IdentityOfPath(L"\\\\?\\" + Wide(Folder())), folder);
  EXPECT_EQ(IdentityOfPath(Wide(Folder()) + L"\\bin\\.."), folder);
  EXPECT_NE(IdentityOfPath(Wide(Folder() + "\\bin")), folder);
  EXPECT_EQ(IdentityOfPath(Wide(Folder() + "\\gone")), std::nullopt);
  const std::string renamed = scratch / "renamed";
  ASSERT_TRUE(MoveFileW(Wide(Folder()).c_str(), Wide(renamed).c_str()));
  EXPECT_EQ(IdentityOfPath(Wide(renamed)), folder);
  ASSERT_TRUE(MoveFileW(Wide(renamed).c_str(), Wide(Folder()).c_str()));
}

}  // namespace
