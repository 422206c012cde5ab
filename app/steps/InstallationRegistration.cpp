#include "app/steps/InstallationRegistration.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/steps/InstallationPlaces.h"
#include "app/steps/InstalledProduct.h"
#include "app/InstallerScope.h"
#include "app/RepairChoice.h"
#include "app/steps/PausePoints.h"
#include "installation/ProductVersion.h"
#include "extraction/ExtractionRecord.h"
#include "extraction/RecordKeeper.h"
#include "installation/AppsEntries.h"
#include "installation/AppsEntry.h"
#include "installation/RecordFile.h"
#include "installation/RecordPlace.h"
#include "payload/UninstallerBytes.h"
#include "text/PathCompare.h"
#include "text/TextConversion.h"
#include "win/CompleteWrite.h"
#include "win/UniqueHandle.h"

namespace {

// The file created (or an existing one moved aside and replaced) through the
// recorder, holding exactly these bytes, flushed to the disk.
bool WriteRecordedFile(RecordKeeper& recorder, const std::wstring& widePath, const void* bytes,
                       std::uint32_t length) {
  if (widePath.empty())
    return false;
  const UniqueHandle file =
      recorder.CreateTargetFile(widePath, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
  return file && WriteWholeBuffer(file.Get(), bytes, length) && FlushFileBuffers(file.Get());
}

// The record an earlier installation left in the product folder, as it was
// before this run: read where this run keeps its original. A damaged one
// gives what can be read of it.
InstallationRecord EarlierRecord(const ExtractionRecord& record, const AnsiText& recordPath) {
  const AnsiText original = OriginalPathOf(record, recordPath);
  if (original.empty())
    return {};
  if (std::optional<InstallationRecord> whole = ReadRecordFile(original))
    return *std::move(whole);
  return SalvageRecordFile(original);
}

// Adds the earlier record's leftovers to the run's, each once.
void TakeUpLeftovers(const InstallationRecord& earlier, ExtractionRecord& record) {
  for (const AnsiText& leftover : earlier.leftovers) {
    const auto same = [&](const AnsiText& other) { return SamePath(other, leftover); };
    if (std::none_of(record.leftovers.begin(), record.leftovers.end(), same))
      record.leftovers.push_back(leftover);
  }
}

// What this extraction put into the destination, in the record file's
// terms: the folders it created, the files it created, replaced or kept,
// each once, with the CRC-32 of the entry it holds and the size and time
// the file has now (GetFileAttributesExW, which gives the FILETIME a
// folder's listing gives; 0 and no stamp when it cannot be read), or for a
// file kept the ones recorded, which the walk found it has. The uninstaller
// and the record are not the product's, also when a killed run's journal
// holds them.
InstallationRecord InstalledRecordOf(const ExtractionRecord& record,
                                     const InstallationPlaces& places) {
  const std::wstring uninstaller = PathKey(places.uninstaller);
  const std::wstring recordPath = PathKey(places.record);
  std::unordered_set<std::wstring> added;
  InstallationRecord installed;
  const auto add = [&](const AnsiText& file, bool kept) {
    std::wstring widePath;
    if (!GbkToWideExact(file, widePath)) {
      installed.files.push_back({file, 0});
      return;
    }
    std::wstring key = WidePathKey(widePath);
    if (key == uninstaller || key == recordPath)
      return;
    // A file kept for its recorded stamp still has it: its folder is not
    // listed again (a repair keeps a file whatever its time).
    const auto recorded = record.installedBefore.find(key);
    if (kept && !record.repair && recorded != record.installedBefore.end() &&
        recorded->second.stamped) {
      if (added.insert(std::move(key)).second)
        installed.files.push_back(
            {file, recorded->second.size,
             FileStamp{recorded->second.lastWriteTime, recorded->second.crc32}});
      return;
    }
    const auto check = record.entryChecks.find(key);
    if (!added.insert(std::move(key)).second)
      return;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      installed.files.push_back({file, 0});
      return;
    }
    std::optional<FileStamp> stamp;
    if (check != record.entryChecks.end())
      stamp = FileStamp{(static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime,
                        check->second};
    installed.files.push_back(
        {file, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, stamp});
  };
  installed.folders = record.createdFolders;
  for (const AnsiText& file : record.createdFiles)
    add(file, false);
  for (const ReplacedFile& file : record.replacedFiles)
    add(file.path, false);
  for (const AnsiText& file : record.keptFiles)
    add(file, true);
  installed.leftovers = record.leftovers;
  return installed;
}

}  // namespace

void KnowEarlierInstallation(const InstallationPlaces& places, ExtractionRecord& record) {
  record.repair = RepairChosen();
  if (places.record.empty())
    return;
  const InstallationRecord earlier = EarlierRecord(record, places.record);
  for (const RecordedFile& file : earlier.files) {
    // Only a repair looks at a file whose record says no more than its path.
    if (!file.stamp && !record.repair)
      continue;
    const FileStamp stamp = file.stamp.value_or(FileStamp{0, 0});
    record.installedBefore.insert_or_assign(
        PathKey(file.path),
        InstalledFile{file.size, stamp.lastWriteTime, stamp.crc32, file.stamp.has_value()});
  }
}

bool RegisterInstallation(const InstallationPlaces& places, ExtractionRecord& record) {
  const AnsiText& productFolder = places.productFolder;
  if (productFolder.empty())
    return false;
  const InstallationRecord earlier = EarlierRecord(record, places.record);
  TakeUpLeftovers(earlier, record);
  // A leftover the commit would leave as a link fails the run here, while
  // it can still be undone, as a link in the walk's way does.
  const AnsiText link = LeftoverBehindLink(record);
  if (!link.empty()) {
    record.linkMet = link;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Taken before anything is written here, so that neither the uninstaller
  // nor an earlier record is listed as the product's.
  InstallationRecord installed = InstalledRecordOf(record, places);
  installed.place = RecordedPlaceOf(productFolder, places.wideProductFolder);
  installed.scope = InstallerScope();
  const InstallationRecord merged = MergeRecords(earlier, installed);
  const AnsiText recordText = FormatRecord(merged);

  RecordKeeper recorder(record);
  if (!WriteRecordedFile(recorder, places.wideUninstaller, StoredBytes(UninstallerBytes),
                         UninstallerBytes.length))
    return false;
  PauseIfAskedAt("registration");
  if (!WriteRecordedFile(recorder, places.wideRecord, recordText.data(),
                         static_cast<std::uint32_t>(recordText.size())))
    return false;

  return RegisterAppsEntry(
      AppsEntriesOf(InstallerScope()), productFolder,
      AppsEntryFor(productFolder, ProgramProductVersion(),
                   EstimatedSizeKiB(merged, UninstallerBytes.length), TodaysInstallDate()));
}
