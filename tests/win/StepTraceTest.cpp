// The step trace: nothing without its variable; with it, the marks in the
// order taken, each with a counter reading, after the counter's frequency,
// and no more than the trace keeps. The trace is the process's: the cases
// run in one test, in this order.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileTree.h"
#include "win/StepTrace.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path) {
  const ByteBlock bytes = ReadWholeFile(path);
  std::vector<std::string> lines;
  std::string text(bytes.begin(), bytes.end());
  for (std::size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2))
    lines.push_back(text.substr(0, end));
  EXPECT_EQ(text, "") << "a line without its CR LF";
  return lines;
}

TEST(StepTrace, WrittenOnlyWhereItsVariableNamesAndAtMostTheMarksItKeeps) {
  const ScratchDirectory scratch("step_trace_scratch");
  const std::string path = scratch / "trace.txt";
  ASSERT_TRUE(SetEnvironmentVariableW(L"NORVANE_STEP_TRACE", nullptr));
  StartStepTrace();
  MarkStep("not kept");
  WriteStepTrace();
  EXPECT_FALSE(PathExists(path));

  ASSERT_TRUE(SetEnvironmentVariableA("NORVANE_STEP_TRACE", path.c_str()));
  StartStepTrace();
  MarkStep("the first step");
  MarkStep("the second step");
  WriteStepTrace();
  std::vector<std::string> lines = LinesOf(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("frequency ", 0), 0u);
  EXPECT_GT(std::strtoll(lines[0].c_str() + 10, nullptr, 10), 0);
  std::vector<long long> counts;
  const char* const names[] = {"the first step", "the second step"};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream line(lines[i]);
    long long count = 0;
    line >> count;
    std::string name;
    std::getline(line >> std::ws, name);
    EXPECT_EQ(name, names[i - 1]);
    counts.push_back(count);
  }
  EXPECT_LE(counts[0], counts[1]);

  // Written anew each time, the marks so far; those past the last it keeps
  // are dropped.
  for (int i = 0; i < 100; ++i)
    MarkStep("one of many");
  WriteStepTrace();
  lines = LinesOf(path);
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_NE(lines[1].find("the first step"), std::string::npos);
  EXPECT_NE(lines[64].find("one of many"), std::string::npos);
  ASSERT_TRUE(SetEnvironmentVariableW(L"NORVANE_STEP_TRACE", nullptr));
}

}  // namespace
