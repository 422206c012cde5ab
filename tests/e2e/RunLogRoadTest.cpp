// /LOG= on the real programs, as a deployment tool passes it: NorvaneSetup.exe
// /S /LOG="file" /D=directory and the Apps entry's QuietUninstallString with
// /LOG="file" added. Judged by the log's lines against what the run did (the
// exit code, the files on disk), by the windows the processes show (none)
// and, for a log that cannot be created, by nothing at all being written.
// The window road writes the same lines for each press of "安装". Last, the
// build's package manifest against the Apps entry a real installation
// writes.
//
// Each case has a scratch folder and a temporary directory of its own (TEMP
// and TMP).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/InstallerDriver.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "tests/support/ShortcutFile.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"

namespace {

using e2e::SetupExecutablePath;
using e2e::Wide;

std::wstring ShortcutPath() {
  return DesktopDirectory() + L"\\Norvane.lnk";
}

// UTF-8 of a wide text, as the log holds it.
std::string Utf8(const std::wstring& wide) {
  std::string utf8(wide.size() * 3 + 1, '\0');
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), utf8.data(),
                          static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return utf8;
}

// The log's lines; every one must end in CR LF, and the file may not start
// with a byte-order mark.
std::vector<std::string> LogLines(const std::wstring& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
  std::vector<std::string> lines;
  for (std::size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2))
    lines.push_back(text.substr(0, end));
  EXPECT_EQ(text, "") << "a last line without CR LF";
  return lines;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The line that starts with `start`; empty when none does.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.starts_with(start))
      return line;
  }
  return {};
}

class RunLogRoad : public testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<ScratchDirectory>("e2e-log-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(LogFolder().c_str(), nullptr));
    ASSERT_FALSE(DesktopDirectory().empty());
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
  }
  void TearDown() override {
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    DeleteFileW(ShortcutPath().c_str());
    DeleteAppsEntry();
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }
  // "日志 文件": a folder for the logs, GBK with a space, so that /LOG=
  // must be quoted.
  std::string LogFolder() const { return *scratch / "\xC8\xD5\xD6\xBE \xCE\xC4\xBC\xFE"; }
  std::wstring LogPath(const char* name) const { return Wide(LogFolder() + "\\" + name); }
  // "诺文": the installation directory.
  std::string Directory() const { return *scratch / "\xC5\xB5\xCE\xC4"; }
  std::string Product() const { return Directory() + "\\Norvane"; }

  using Run = e2e::WatchedRun;
  Run RunCommand(const std::wstring& commandLine) {
    const std::wstring temp = Wide(Temporary());
    return e2e::RunWatched(commandLine, Wide(scratch->Path()), {{L"TEMP", temp}, {L"TMP", temp}});
  }
  Run RunSetup(const std::wstring& arguments) {
    return RunCommand(L"\"" + SetupExecutablePath() + L"\" " + arguments);
  }

  // The lines every log starts with, and its last: the exit code the
  // process ended with.
  static void ExpectFrame(const std::vector<std::string>& lines, const std::string& program,
                          const std::wstring& commandLine, DWORD exitCode) {
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], program + " 1.0.0.0");
    EXPECT_TRUE(lines[1].starts_with("started: 20")) << lines[1];
    EXPECT_EQ(lines[2], "command line: " + Utf8(commandLine));
    EXPECT_EQ(lines.back(), "exit code: " + std::to_string(exitCode));
  }

  std::unique_ptr<ScratchDirectory> scratch;
};

// A successful installation and its uninstallation, each with its log: the
// steps in order, the counts of what the installation created, the
// uninstallation's removals, exit code 0, no window.
TEST_F(RunLogRoad, LogsAnInstallationAndItsUninstallation) {
  const std::wstring setupLog = LogPath("setup.log");
  const std::wstring install =
      L"\"" + SetupExecutablePath() + L"\" /S /LOG=\"" + setupLog + L"\" /D=" + Wide(Directory());
  const Run run = RunCommand(install);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  const std::vector<std::string> lines = LogLines(setupLog);
  ExpectFrame(lines, "Norvane Setup", install, 0);
  const std::string directory = Utf8(Wide(Directory()));
  const std::vector<std::string> steps(lines.begin() + 3, lines.end() - 1);
  ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(lines);
  EXPECT_EQ(steps[0], "scope: user");
  EXPECT_EQ(steps[1], "directory: " + directory);
  EXPECT_EQ(steps[2], "product folder: " + directory + "\\Norvane\\");
  EXPECT_EQ(steps[3],
            "archive copy: " + Utf8(Wide(Temporary())) + "\\Norvane.zip: written and checked");
  EXPECT_EQ(steps[4], "unpacking: completed");
  // Every file of the product is new; the uninstaller and the record come
  // after the unpacking. The folders: the product's and the directory.
  std::size_t files = 0, folders = 1;
  for (const auto& [path, entry] : SnapshotTree(Product()))
    (entry.isDirectory ? folders : files) += 1;
  EXPECT_EQ(steps[5], "files created: " + std::to_string(files - 2) +
                          ", replaced: 0; folders created: " + std::to_string(folders + 1));
  EXPECT_EQ(steps[6], "registration: Uninstall.exe, Uninstall.dat and the Apps entry written");
  EXPECT_EQ(steps[7], "installation: kept, the replaced files' originals deleted");
  EXPECT_EQ(steps[8], "shortcut: " + Utf8(ShortcutPath()) + " to " + directory +
                          "\\Norvane\\Norvane.exe: written");

  const std::optional<std::wstring> quiet = AppsEntryText(L"QuietUninstallString");
  ASSERT_TRUE(quiet);
  const std::wstring uninstallLog = LogPath("uninstall.log");
  const std::wstring uninstall = *quiet + L" /LOG=\"" + uninstallLog + L"\"";
  const Run removal = RunCommand(uninstall);
  ASSERT_TRUE(removal.finished);
  ASSERT_EQ(removal.exitCode, 0u);
  EXPECT_FALSE(removal.windowSeen);
  e2e::WaitForProcessesNamed(L"Uninstall.exe");
  EXPECT_FALSE(PathExists(Directory()));
  const std::vector<std::string> removed = LogLines(uninstallLog);
  ExpectFrame(removed, "Norvane Uninstall", uninstall, 0);
  EXPECT_EQ(LineStarting(removed, "product folder: "),
            "product folder: " + directory + "\\Norvane\\");
  EXPECT_EQ(LineStarting(removed, "question: "), "question: not asked (/S)");
  EXPECT_EQ(LineStarting(removed, "files removed: "),
            "files removed: " + std::to_string(files - 2) + " of " + std::to_string(files - 2) +
                ", left: 0; folders left: 2");
  EXPECT_EQ(LineStarting(removed, "shortcut: "), "shortcut: " + Utf8(ShortcutPath()) + ": removed");
  EXPECT_EQ(LineStarting(removed, "Apps entry: "), "Apps entry: removed");
  EXPECT_EQ(LineStarting(removed, "finishing copy: "), "finishing copy: started");
}

// An installation onto the read-only drive: the log names the failure with
// the Windows error, the undo, and the exit code the process ended with.
TEST_F(RunLogRoad, LogsAFailedInstallationWithItsWindowsError) {
  const std::wstring setupLog = LogPath("failed.log");
  const std::wstring install = L"\"" + SetupExecutablePath() + L"\" /S /LOG=\"" + setupLog +
                               L"\" /D=" NORVANE_E2E_READONLY_DRIVE L"\\Soft";
  const Run run = RunCommand(install);
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  EXPECT_FALSE(Exists(ShortcutPath()));
  const std::vector<std::string> lines = LogLines(setupLog);
  ExpectFrame(lines, "Norvane Setup", install, run.exitCode);
  EXPECT_EQ(LineStarting(lines, "directory: "), "directory: " NORVANE_E2E_READONLY_DRIVE "\\Soft");
  const std::string unpacking = LineStarting(lines, "unpacking: ");
  EXPECT_TRUE(unpacking.starts_with("unpacking: failed (answer 0) at ")) << unpacking;
  EXPECT_NE(unpacking.find(": Windows error "), std::string::npos) << unpacking;
  EXPECT_EQ(LineStarting(lines, "files created: "),
            "files created: 0, replaced: 0; folders created: 0");
  EXPECT_EQ(LineStarting(lines, "undo: "),
            "undo: the created files and folders removed, the replaced files put back");
  EXPECT_EQ(LineStarting(lines, "registration: "), "");
  EXPECT_EQ(LineStarting(lines, "shortcut: "), "");
}

// A folder in the uninstaller's place: the unpacking completes, the
// registration fails and is logged with its Windows error, then the undo.
TEST_F(RunLogRoad, LogsAFailedRegistration) {
  ASSERT_TRUE(CreateDirectoryA(Directory().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((Product() + "\\Uninstall.exe").c_str(), nullptr));
  const std::wstring setupLog = LogPath("registration.log");
  const std::wstring install =
      L"\"" + SetupExecutablePath() + L"\" /S /LOG=\"" + setupLog + L"\" /D=" + Wide(Directory());
  const Run run = RunCommand(install);
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  const std::vector<std::string> lines = LogLines(setupLog);
  ExpectFrame(lines, "Norvane Setup", install, run.exitCode);
  EXPECT_EQ(LineStarting(lines, "unpacking: "), "unpacking: completed");
  const std::string registration = LineStarting(lines, "registration: ");
  EXPECT_TRUE(registration.starts_with("registration: failed in " + Utf8(Wide(Product())) +
                                       "\\ (Uninstall.exe, Uninstall.dat or the Apps entry): "
                                       "Windows error "))
      << registration;
  EXPECT_EQ(LineStarting(lines, "undo: "),
            "undo: the created files and folders removed, the replaced files put back");
  EXPECT_EQ(LineStarting(lines, "shortcut: "), "");
  EXPECT_EQ(NamesIn(Product()), std::vector<std::string>{"Uninstall.exe"});
}

// A log that cannot be created (its folder missing, or a folder in its
// place) ends either program with 87 before anything is written: no
// directory, no archive copy, no shortcut, no Apps entry; an installation
// that is there stays whole. No window, also without /S.
TEST_F(RunLogRoad, ALogThatCannotBeCreatedEndsTheRunWith87) {
  const std::wstring missing = LogPath("missing\\setup.log");
  const std::wstring folder = Wide(LogFolder());
  const std::wstring lines[] = {
      L"/S /LOG=\"" + missing + L"\" /D=" + Wide(Directory()),
      L"/S /LOG=\"" + folder + L"\" /D=" + Wide(Directory()),
      L"/S /LOG= /D=" + Wide(Directory()),
      L"/LOG=\"" + missing + L"\" /D=" + Wide(Directory()),
  };
  for (const std::wstring& arguments : lines) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Run run = RunSetup(arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 87u);
    EXPECT_FALSE(run.windowSeen);
    EXPECT_FALSE(PathExists(Directory()));
    EXPECT_TRUE(NamesIn(Temporary()).empty());
    EXPECT_FALSE(Exists(ShortcutPath()));
    EXPECT_FALSE(AppsEntryExists());
  }
  EXPECT_FALSE(PathExists(LogFolder() + "\\missing"));

  ASSERT_EQ(RunSetup(L"/S /D=" + Wide(Directory())).exitCode, 0u);
  const FileTreeSnapshot installed = SnapshotTree(Directory());
  const std::optional<std::wstring> quiet = AppsEntryText(L"QuietUninstallString");
  const std::optional<std::wstring> uninstallString = AppsEntryText(L"UninstallString");
  ASSERT_TRUE(quiet && uninstallString);
  for (const std::wstring& command :
       {*quiet + L" /LOG=\"" + missing + L"\"", *uninstallString + L" /LOG=\"" + folder + L"\""}) {
    SCOPED_TRACE(testing::PrintToString(command));
    const Run run = RunCommand(command);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 87u);
    EXPECT_FALSE(run.windowSeen);
    EXPECT_EQ(SnapshotTree(Directory()), installed);
    EXPECT_TRUE(Exists(ShortcutPath()));
    EXPECT_EQ(AppsEntryText(L"QuietUninstallString"), quiet);
  }
}

// A file of the installation held open by another program: the uninstaller
// leaves it, and its log names it and ends with the exit code the process
// ended with.
TEST_F(RunLogRoad, LogsWhatAnUninstallationLeaves) {
  ASSERT_EQ(RunSetup(L"/S /D=" + Wide(Directory())).exitCode, 0u);
  // A file of the product other than its program, which would count as
  // Norvane running.
  std::string held;
  for (const auto& [path, entry] : SnapshotTree(Product())) {
    if (!entry.isDirectory && path != "Norvane.exe" && !path.starts_with("Uninstall."))
      held = Product() + "\\" + path;
  }
  ASSERT_FALSE(held.empty());
  const UniqueHandle holder(
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  const std::optional<std::wstring> quiet = AppsEntryText(L"QuietUninstallString");
  ASSERT_TRUE(quiet);
  const std::wstring uninstallLog = LogPath("left.log");
  const std::wstring uninstall = *quiet + L" /LOG=\"" + uninstallLog + L"\"";
  const Run run = RunCommand(uninstall);
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_FALSE(run.windowSeen);
  const std::vector<std::string> lines = LogLines(uninstallLog);
  ExpectFrame(lines, "Norvane Uninstall", uninstall, run.exitCode);
  const std::string removal = LineStarting(lines, "files removed: ");
  EXPECT_TRUE(removal.find(", left: 1; ") != std::string::npos) << removal;
  EXPECT_EQ(LineStarting(lines, "left: "), "left: " + Utf8(Wide(held)));
  EXPECT_EQ(LineStarting(lines, "Apps entry: "), "");
  EXPECT_EQ(LineStarting(lines, "finishing copy: "), "");
  EXPECT_TRUE(AppsEntryExists());
}

// The window road with /LOG=: a failure on the read-only drive, where the box
// shows and the directory page comes back, then an installation into a good
// directory and "安装完成"; the log has both attempts and the exit code 0.
TEST_F(RunLogRoad, LogsTheWindowRoad) {
  const std::wstring windowLog = LogPath("window.log");
  e2e::InstallerDriver driver;
  const e2e::Launch launch{SetupExecutablePath(),
                           Wide(scratch->Path()),
                           {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}}};
  ASSERT_TRUE(driver.StartWithArguments(launch, L"/LOG=\"" + windowLog + L"\""))
      << "no installer window";
  ASSERT_TRUE(driver.TypePath(NORVANE_E2E_READONLY_DRIVE L"\\Soft"));
  const e2e::InstallOutcome failed = driver.PressInstallAndWait();
  ASSERT_TRUE(failed.box.has_value());
  ASSERT_TRUE(driver.DismissMessageBox(*failed.box));
  ASSERT_TRUE(driver.TypePath(Wide(Directory())));
  ASSERT_TRUE(driver.PressInstallAndWait().finishedPage);
  ASSERT_TRUE(driver.Press(e2e::kFinishText));
  ASSERT_EQ(driver.WaitForExit(), 0u);

  const std::vector<std::string> lines = LogLines(windowLog);
  ExpectFrame(lines, "Norvane Setup",
              L"\"" + SetupExecutablePath() + L"\" /LOG=\"" + windowLog + L"\"", 0);
  std::vector<std::string> steps;
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(':');
    steps.push_back(line.substr(0, colon));
  }
  const std::vector<std::string> wanted = {
      "Norvane Setup 1.0.0.0", "started", "command line", "scope",
      // The first press: the read-only drive.
      "directory", "product folder", "archive copy", "unpacking", "files created", "undo",
      // The second: installed, and the finish button's shortcut.
      "directory", "product folder", "archive copy", "unpacking", "files created", "registration",
      "installation", "shortcut", "exit code"};
  EXPECT_EQ(steps, wanted) << testing::PrintToString(lines);
  EXPECT_EQ(lines[3], "scope: user");
  EXPECT_EQ(lines[4], "directory: " NORVANE_E2E_READONLY_DRIVE "\\Soft");
  EXPECT_TRUE(lines[7].starts_with("unpacking: failed (answer 0) at " NORVANE_E2E_READONLY_DRIVE
                                   "\\Soft: Windows error "))
      << lines[7];
  EXPECT_EQ(lines[10], "directory: " + Utf8(Wide(Directory())));
  EXPECT_EQ(lines[17], "shortcut: " + Utf8(ShortcutPath()) + " to " + Utf8(Wide(Directory())) +
                           "\\Norvane\\Norvane.exe: written");
}

// The manifest's Apps entry is the one a real installation writes: its key
// name (ProductCode), DisplayName and Publisher, and its DisplayVersion as
// the package version (which the entry then does not repeat), read back
// through the registry functions.
TEST_F(RunLogRoad, TheManifestsAppsEntryIsTheOneTheInstallerWrites) {
  ASSERT_EQ(RunSetup(L"/S /D=" + Wide(Directory())).exitCode, 0u);
  const ByteBlock bytes =
      ReadWholeFile(Wide(NORVANE_DEPLOY_DIR "\\Norvane.Norvane.installer.yaml"));
  const std::string manifest(bytes.begin(), bytes.end());
  ASSERT_FALSE(manifest.empty());
  const std::string keyName =
      Utf8(std::wstring(kAppsEntrySubkey).substr(std::wstring(kAppsEntrySubkey).rfind(L'\\') + 1));
  const std::string entry =
      "AppsAndFeaturesEntries:\n  - DisplayName: '" +
      Utf8(AppsEntryText(L"DisplayName").value_or(L"?")) + "'\n    Publisher: '" +
      Utf8(AppsEntryText(L"Publisher").value_or(L"?")) + "'\n    ProductCode: '" + keyName + "'\n";
  EXPECT_NE(manifest.find(entry), std::string::npos) << entry << "\nnot in\n" << manifest;
  const std::string version =
      "\nPackageVersion: '" + Utf8(AppsEntryText(L"DisplayVersion").value_or(L"?")) + "'\n";
  EXPECT_NE(manifest.find(version), std::string::npos) << version << "\nnot in\n" << manifest;
  EXPECT_EQ(manifest.find("DisplayVersion"), std::string::npos) << manifest;
}

}  // namespace
