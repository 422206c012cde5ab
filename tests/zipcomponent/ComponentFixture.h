#pragma once
// A component window created through interface 1 under a hidden parent,
// known to the fake host, and a scratch directory for each test.

#include <gtest/gtest.h>

#include <string>

#include "tests/zipcomponent/FakeHost.h"
#include "text/ByteBlock.h"
#include "zipcomponent/ZipComponentWindow.h"

class ComponentFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kWindowId = 7;
  static constexpr std::uint32_t kControlId = 9;

  void SetUp() override;
  void TearDown() override;

  // Writes the archive under the scratch directory; answers its path.
  std::string WriteArchive(const std::string& name, const ByteBlock& bytes);
  // A runnable call on the test's control with the given texts.
  ExtractCall CallFor(const char* archivePath, const char* destination) {
    return ExtractCall(kWindowId, kControlId, archivePath, destination);
  }

  FakeHost& host = TheFakeHost();
  HWND parent = nullptr;
  ZipComponentWindow* component = nullptr;
  std::string scratch;
};

// An archive of `count` entries: a directory "p/" first, then files
// "p/fN.txt" (every third one deflated).
ByteBlock ArchiveOfEntries(int count);
