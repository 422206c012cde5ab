// unpack.exe run as a developer runs it: its output lines and exit codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProcessOutput.h"
#include "tests/support/ZipFixture.h"

namespace {

// The built tool, as a Windows path (drive Z: is the Unix root under Wine).
std::string UnpackPath() {
  std::string path = "Z:" NORVANE_UNPACK_EXE;
  for (char& c : path) {
    if (c == '/')
      c = '\\';
  }
  return path;
}

ProcessOutput RunUnpack(const std::string& arguments) {
  // Only the program path is quoted. The arguments follow it raw, so a case that has any starts
  // them with a space.
  ProcessOutput run = RunForOutput("\"" + UnpackPath() + "\"" + arguments);
  if (!run.started)
    ADD_FAILURE() << "could not start " << UnpackPath();
  return run;
}

class UnpackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leftovers of an interrupted run would make CreateDirectoryA fail.
    RemoveScratch();
    ASSERT_TRUE(CreateDirectoryA(kScratch, nullptr));
    ASSERT_TRUE(WriteFixtureFile(
        std::string(kScratch) + "\\three.zip",
        BuildZip({{.name = "top/", .externalAttributes = FILE_ATTRIBUTE_DIRECTORY},
                  {.name = "top/a.txt", .data = FixtureBytes("alpha"), .method = 8},
                  {.name = "top/b.txt", .data = FixtureBytes("beta")}})
            .bytes));
    ASSERT_TRUE(WriteFixtureFile(std::string(kScratch) + "\\junk.zip", FixtureNoise(64)));
  }
  void TearDown() override { RemoveScratch(); }

  static void RemoveScratch() {
    // RemoveDirectoryA takes only empty directories, so files go first and children come before
    // parents. A test that creates another file must list it here, or its folder stays. Failures
    // are ignored, as many of these paths do not exist on a given call.
    for (const char* file :
         {"\\out\\top\\a.txt", "\\out\\top\\b.txt", "\\\xB0\xB2\xD7\xB0\\top\\a.txt",
          "\\\xB0\xB2\xD7\xB0\\top\\b.txt", "\\three.zip", "\\junk.zip"}) {
      DeleteFileA((std::string(kScratch) + file).c_str());
    }
    for (const char* directory :
         {"\\out\\top", "\\out", "\\\xB0\xB2\xD7\xB0\\top", "\\\xB0\xB2\xD7\xB0", ""}) {
      RemoveDirectoryA((std::string(kScratch) + directory).c_str());
    }
  }

  static constexpr const char* kScratch = "unpack-scratch";
};

TEST_F(UnpackTool, PrintsEveryPercentageThenTheResult) {
  struct Case {
    const char* what;
    std::string arguments;
    std::string output;
    DWORD exitCode;
  };
  const std::string scratch = kScratch;
  // The archive's three entries fit the steps 100/3 = 33, 200/3 = 66 and 300/3 = 100. Exit codes
  // 0, 1 and 2 go with results 1, 0 and -1; a wrong argument count prints nothing and also exits
  // with 2.
  const Case cases[] = {
      {"complete", " " + scratch + "\\three.zip " + scratch + "\\out", "0\n33\n66\n100\nresult 1\n",
       0},
      // 安装 as the destination: the command line is taken in the ANSI code page.
      {"GBK destination", " " + scratch + "\\three.zip " + scratch + "\\\xB0\xB2\xD7\xB0",
       "0\n33\n66\n100\nresult 1\n", 0},
      {"not an archive", " " + scratch + "\\junk.zip " + scratch + "\\out", "0\nresult 0\n", 1},
      {"missing archive", " " + scratch + "\\none.zip " + scratch + "\\out", "0\nresult -1\n", 2},
      {"no arguments", "", "", 2},
      {"one argument", " " + scratch + "\\three.zip", "", 2},
      {"three arguments", " a b c", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessOutput run = RunUnpack(c.arguments);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.exitCode, c.exitCode);
  }
  // The junk and missing archives were aimed at the same out folder after the good one, so this
  // also shows that they left its files alone.
  EXPECT_EQ(ReadFixtureFile(scratch + "\\out\\top\\a.txt"), FixtureBytes("alpha"));
  EXPECT_EQ(ReadFixtureFile(scratch + "\\\xB0\xB2\xD7\xB0\\top\\b.txt"), FixtureBytes("beta"));
}

}  // namespace
