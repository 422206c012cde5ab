// The two exit-code tables: Windows' own codes where the names say so, and
// in each table one entry per code, every constant listed once.
#include "installation/ExitCodes.h"

#include <windows.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

static_assert(kSetupAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kSetupFileInUse == ERROR_SHARING_VIOLATION);
static_assert(kSetupBadCommandLine == ERROR_INVALID_PARAMETER);
static_assert(kSetupDiskFull == ERROR_DISK_FULL);
static_assert(kSetupProductRunning == ERROR_BUSY);
static_assert(kSetupElevationRequired == 740);  // ERROR_ELEVATION_REQUIRED, which mingw-w64 lacks
static_assert(kSetupSystemNotSupported == ERROR_BAD_USER_PROFILE);
static_assert(kSetupAlreadyRunning == ERROR_INSTALL_ALREADY_RUNNING);
static_assert(kSetupArchiveCopyFailed == ERROR_INSTALL_TEMP_UNWRITABLE);
static_assert(kUninstallBadCommandLine == ERROR_INVALID_PARAMETER);
static_assert(kUninstallLeftOver == ERROR_DIR_NOT_EMPTY);
static_assert(kUninstallProductRunning == ERROR_BUSY);
static_assert(kUninstallElevationRequired == 740);
static_assert(kUninstallCancelled == ERROR_INSTALL_USEREXIT);
static_assert(kUninstallAlreadyRunning == ERROR_INSTALL_ALREADY_RUNNING);

namespace {

struct TableCase {
  const char* program;
  const ExitCodeEntry* begin;
  const ExitCodeEntry* end;
  const char* namePrefix;
  std::size_t constants;  // how many constants the header declares for it
};

const TableCase kTables[] = {
    {"setup", std::begin(kSetupExitCodes), std::end(kSetupExitCodes), "kSetup", 11},
    {"uninstall", std::begin(kUninstallExitCodes), std::end(kUninstallExitCodes), "kUninstall", 8},
};

// The package manager's return responses the tables may use.
const std::set<std::string> kResponses = {
    "packageInUse",     "installInProgress", "fileInUse",          "diskFull",
    "invalidParameter", "cancelledByUser",   "systemNotSupported", "custom"};

TEST(ExitCodesTest, EveryTableListsEachCodeOnceWithItsMeaning) {
  for (const TableCase& table : kTables) {
    SCOPED_TRACE(table.program);
    EXPECT_EQ(static_cast<std::size_t>(table.end - table.begin), table.constants);
    std::set<std::int32_t> values;
    std::set<std::string> names;
    for (const ExitCodeEntry* entry = table.begin; entry != table.end; ++entry) {
      SCOPED_TRACE(entry->name);
      EXPECT_TRUE(values.insert(entry->value).second);
      EXPECT_TRUE(names.insert(entry->name).second);
      EXPECT_EQ(std::string(entry->name).rfind(table.namePrefix, 0), 0u);
      EXPECT_NE(std::string(entry->meaning), "");
      EXPECT_NE(std::string(entry->toolAction), "");
      // 0 and 1 stay out of the manifest's list; every other code maps.
      if (entry->value == 0 || entry->value == 1)
        EXPECT_EQ(std::string(entry->response), "");
      else
        EXPECT_EQ(kResponses.count(entry->response), 1u);
    }
    EXPECT_EQ(values.count(0), 1u);
    EXPECT_EQ(values.count(1), 1u);
  }
}

}  // namespace
