#include "app/InstallationRegistration.h"

#include <windows.h>

#include <string>

#include "app/InstalledProduct.h"
#include "installation/ProductVersion.h"
#include "archive/ExtractionRecorder.h"
#include "installation/AppsEntry.h"
#include "installation/RecordFile.h"
#include "installation/RecordPlace.h"
#include "payload/UninstallerBytes.h"
#include "text/TextConversion.h"
#include "win/UniqueHandle.h"
#include "win/WholeWrite.h"

namespace {

// The file created (or an existing one moved aside and replaced) through the
// recorder, holding exactly these bytes.
bool WriteRecordedFile(ExtractionRecorder& recorder, const AnsiText& path, const void* bytes,
                       std::uint32_t length) {
  std::wstring widePath;
  if (!GbkToWideExact(path, widePath))
    return false;
  const UniqueHandle file =
      recorder.CreateTargetFile(widePath, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
  return file && WriteWholeBuffer(file.Get(), bytes, length);
}

// The size a recorded file has now, as the extraction left it; 0 when it
// cannot be read.
std::uint64_t SizeOf(const AnsiText& path) {
  std::wstring widePath;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GbkToWideExact(path, widePath) ||
      !GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data))
    return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What this extraction put into the destination, in the record file's
// terms: the folders it created, the files it created or replaced.
InstallationRecord InstalledRecordOf(const ExtractionRecord& record) {
  InstallationRecord installed;
  installed.folders = record.createdFolders;
  for (const AnsiText& file : record.createdFiles)
    installed.files.push_back({file, SizeOf(file)});
  for (const ReplacedFile& file : record.replacedFiles)
    installed.files.push_back({file.path, SizeOf(file.path)});
  return installed;
}

}  // namespace

bool RegisterInstallation(const AnsiText& directory, ExtractionRecord& record) {
  const AnsiText productFolder = InstalledProductFolder(directory);
  if (productFolder.empty())
    return false;
  // Taken before anything is written here, so that neither the uninstaller
  // nor an earlier record is listed as the product's.
  InstallationRecord installed = InstalledRecordOf(record);
  installed.place = RecordedPlaceOf(productFolder);
  const AnsiText recordPath = RecordPath(productFolder);
  const InstallationRecord merged =
      MergeRecords(ReadRecordFile(recordPath).value_or(InstallationRecord{}), installed);
  const AnsiText recordText = FormatRecord(merged);

  ExtractionRecorder recorder(record);
  if (!WriteRecordedFile(recorder, UninstallerPath(productFolder), StoredBytes(UninstallerBytes),
                         UninstallerBytes.length) ||
      !WriteRecordedFile(recorder, recordPath, recordText.data(),
                         static_cast<std::uint32_t>(recordText.size())))
    return false;

  const AppsEntrySnapshot earlierEntry = SnapshotAppsEntry();
  if (!WriteAppsEntry(AppsEntryFor(productFolder, ProgramProductVersion(),
                                   EstimatedSizeKiB(merged, UninstallerBytes.length)))) {
    RestoreAppsEntry(earlierEntry);
    return false;
  }
  return true;
}
