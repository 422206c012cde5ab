#pragma once
// Small hand-made archives for the checker's tests: every record written
// byte by byte from a model, so that a test can break any one property.

#include <functional>
#include <string>
#include <vector>

#include "tools/host/ZipCatalog.h"

struct TestEntry {
  std::string name;
  std::string data;  // the content: deflated for method 8, written as is for any other
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t externalAttributes = 0x20;
  std::string centralExtra;
  std::string localExtra;
};

struct TestArchive {
  std::vector<TestEntry> entries;
  std::string prefix;   // bytes before the first local header
  std::string between;  // bytes between the central directory and the end record
  std::string comment;  // the end record's comment
  std::string trailer;  // bytes after the end record and its comment
  std::uint16_t diskNumber = 0;
  std::uint16_t centralDirectoryDisk = 0;
  std::uint16_t entriesOnDiskExtra = 0;  // added to the count for this disk
};

// "Norvane/" and "Norvane/Norvane.exe": the smallest archive the checker
// accepts.
TestArchive MinimalProduct();

ArchiveData BuildArchive(const TestArchive& model);

// Changes the records of entry `index` of a built archive in place.
void PatchCentral(ArchiveData& archive, std::size_t index,
                  const std::function<void(CentralFileHeader&)>& change);
void PatchLocal(ArchiveData& archive, std::size_t index,
                const std::function<void(LocalFileHeader&)>& change);
