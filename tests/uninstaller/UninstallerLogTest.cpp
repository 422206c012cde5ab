// The uninstaller's line for what it did to the Apps entries, for each
// outcome of the removal, as the log file holds it.
#include "uninstaller/UninstallerLog.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileTree.h"
#include "text/TextConversion.h"

namespace {

// "D:\软件\Norvane": GBK, written into the log as UTF-8.
const AnsiText kOther = "D:\\\xC8\xED\xBC\xFE\\Norvane";
const std::string kOtherUtf8 = "D:\\\xE8\xBD\xAF\xE4\xBB\xB6\\Norvane";

TEST(UninstallerLog, TheAppsEntryLineSaysWhatTheRemovalDid) {
  struct Case {
    AppsEntryRemoval removal;
    std::string lines;
  };
  const Case cases[] = {
      {{true, std::nullopt, std::nullopt, {}}, "Apps entry: removed\r\n"},
      {{true, kOther, std::nullopt, {}},
       "Apps entry: removed; " + kOtherUtf8 + " promoted to the main entry\r\n"},
      {{true, std::nullopt, kOther, {}},
       "Apps entry: removed; another installation's kept (" + kOtherUtf8 + ")\r\n"},
      {{false, std::nullopt, kOther, {}},
       "Apps entry: none of this installation's; another installation's kept (" + kOtherUtf8 +
           ")\r\n"},
      {{false, kOther, std::nullopt, {"E:\\gone\\Norvane"}},
       "Apps entry: none of this installation's; " + kOtherUtf8 +
           " promoted to the main entry\r\nApps entry: dropped E:\\gone\\Norvane: its uninstaller "
           "is gone\r\n"},
      {{false, std::nullopt, std::nullopt, {}}, "Apps entry: none there\r\n"},
      {{true, std::nullopt, std::nullopt, {"E:\\a\\Norvane", "E:\\b\\Norvane"}},
       "Apps entry: removed\r\nApps entry: dropped E:\\a\\Norvane: its uninstaller is gone\r\n"
       "Apps entry: dropped E:\\b\\Norvane: its uninstaller is gone\r\n"},
  };
  const ScratchDirectory scratch("uninstaller-log-case");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string path = scratch / "uninstall.log";
    {
      RunLog log;
      ASSERT_TRUE(log.Create(GbkToWideString(path)));
      LogAppsEntries(log, c.removal);
    }
    const ByteBlock written = ReadWholeFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), c.lines);
  }
}

}  // namespace
