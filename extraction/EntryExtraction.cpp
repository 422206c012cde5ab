#include "extraction/EntryExtraction.h"

#include <windows.h>

#include "archive/FileSystemPath.h"
#include "extraction/DirectoryPath.h"

std::uint32_t FinalAttributes(std::uint32_t entryAttributes, std::uint32_t finishedAttributes) {
  const std::uint32_t attributes = finishedAttributes != 0 ? finishedAttributes : entryAttributes;
  const std::uint32_t others = attributes & ~static_cast<std::uint32_t>(FILE_ATTRIBUTE_NORMAL);
  return others != 0 ? others : FILE_ATTRIBUTE_NORMAL;
}

EntryFileEnd EndOf(const ArchiveEntryInfo& info, std::uint32_t attributes) {
  return {info.creationTime, info.lastAccessTime, info.lastWriteTime, info.uncompressedSize,
          attributes};
}

bool EndsInSeparator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

bool ExtractEntry(ZipReader& reader, std::int32_t index, const AnsiText& targetPath,
                  std::uint32_t finishedAttributes, const ChunkHook& hook) {
  EntryTarget target{targetPath};
  if (!FileSystemPathOf(targetPath, target.wide)) {
    return false;
  }
  return ExtractEntry(reader, index, target, finishedAttributes, nullptr, hook);
}

bool ExtractEntry(ZipReader& reader, std::int32_t index, const EntryTarget& target,
                  std::uint32_t finishedAttributes, RecordKeeper* recorder, const ChunkHook& hook) {
  const std::wstring& targetPath = target.wide;
  ArchiveEntryInfo info;
  if (!reader.LocateEntry(index, info)) {
    return false;
  }
  if (EndsInSeparator(targetPath) || (info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CreateDirectoryRecursive(targetPath, recorder);
    if (finishedAttributes != 0) {
      SetFileAttributesW(targetPath.c_str(), finishedAttributes);
    }
    return true;
  }
  if (reader.EntryEncrypted(index)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }

  // The file is created writable and gets its attributes (often read-only
  // in an archive) only once its data is whole: a process ended while it
  // writes leaves a partial file that the next installation can move aside
  // or delete like any other.
  const std::uint32_t finalAttributes = FinalAttributes(info.attributes, finishedAttributes);
  UniqueHandle file = CreateFileWithParents(targetPath, GENERIC_WRITE, 0, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, recorder, target.absolute);
  if (!file.Valid()) {
    return false;
  }
  EntryFileFill fill{file.Get(), hook};
  const bool copied = reader.ReadEntryData(index, fill.Sink());
  return FinishEntryFile(file, targetPath, copied, fill.written, EndOf(info, finalAttributes));
}
