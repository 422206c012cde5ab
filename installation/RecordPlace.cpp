#include "installation/RecordPlace.h"

#include <string>

#include "text/TextConversion.h"

namespace {

std::optional<FileIdentity> IdentityOfGbkPath(const AnsiText& path) {
  std::wstring wide;
  if (path.empty() || !GbkToWideExact(path, wide))
    return std::nullopt;
  return IdentityOfPath(wide);
}

}  // namespace

RecordPlace JudgeRecordPlace(const InstallationRecord& record, const AnsiText& productFolder) {
  const std::optional<FileIdentity> here = IdentityOfGbkPath(productFolder);
  if (!here || !record.place)
    return RecordPlace::kElsewhere;
  // here holds a value by now, so a recorded folder that cannot be opened, or an absent identity,
  // compares unequal.
  if (IdentityOfGbkPath(record.place->productFolder + "\\") == here)
    return RecordPlace::kHere;
  if (record.place->identity == here)
    return RecordPlace::kMovedHere;
  return RecordPlace::kElsewhere;
}

RecordedPlace RecordedPlaceOf(const AnsiText& productFolder) {
  return {productFolder.substr(0, productFolder.size() - 1), IdentityOfGbkPath(productFolder)};
}

RecordedPlace RecordedPlaceOf(const AnsiText& productFolder,
                              const std::wstring& wideProductFolder) {
  std::optional<FileIdentity> identity;
  if (!wideProductFolder.empty())
    identity = IdentityOfPath(wideProductFolder);
  return {productFolder.substr(0, productFolder.size() - 1), identity};
}
