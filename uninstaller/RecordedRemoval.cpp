#include "uninstaller/RecordedRemoval.h"

#include <windows.h>

#include <algorithm>

#include "installation/ProductFiles.h"
#include "text/PathCompare.h"
#include "text/PathText.h"
#include "text/TextConversion.h"

namespace {

// No "." or ".." component and no forward slash, which the file functions
// would also take for a separator. A GBK trail byte is 0x40 or above, so a
// 0x2F byte is always the slash itself.
bool IsPlainPath(const AnsiText& path) {
  if (path.find('/') != AnsiText::npos)
    return false;
  const std::vector<AnsiText> segments = SplitPathSegments(path);
  return std::none_of(segments.begin(), segments.end(),
                      [](const AnsiText& segment) { return segment == "." || segment == ".."; });
}

bool IsRecordedFileOf(const AnsiText& path, const AnsiText& productFolder) {
  return IsPlainPath(path) && PathStartsWith(path, productFolder) &&
         !SamePath(path, UninstallerPath(productFolder)) &&
         !SamePath(path, RecordPath(productFolder));
}

// The product folder, a folder inside it, or one of its parents.
bool IsRecordedFolderOf(const AnsiText& folder, const AnsiText& productFolder) {
  return IsPlainPath(folder) && (PathStartsWith(folder + "\\", productFolder) ||
                                 PathStartsWith(productFolder, folder + "\\"));
}

bool Gone() {
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A read-only file is still the product's: its attribute goes first.
bool DeleteRecordedFile(const std::wstring& path) {
  if (DeleteFileW(path.c_str()) || Gone())
    return true;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
    return false;
  SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (DeleteFileW(path.c_str()))
    return true;
  SetFileAttributesW(path.c_str(), attributes);
  return false;
}

std::size_t Depth(const AnsiText& folder) {
  return SplitPathSegments(folder).size();
}

}  // namespace

std::vector<AnsiText> RemoveEmptyRecordedFolders(const std::vector<AnsiText>& folders,
                                                 const AnsiText& productFolder) {
  std::vector<AnsiText> deepestFirst;
  for (const AnsiText& folder : folders) {
    if (IsRecordedFolderOf(folder, productFolder))
      deepestFirst.push_back(folder);
  }
  std::stable_sort(deepestFirst.begin(), deepestFirst.end(),
                   [](const AnsiText& a, const AnsiText& b) { return Depth(a) > Depth(b); });
  std::vector<AnsiText> left;
  for (const AnsiText& folder : deepestFirst) {
    std::wstring path;
    if (!GbkToWideExact(folder, path))
      continue;
    // A folder that still holds something refuses; that is no failure.
    if (!RemoveDirectoryW(path.c_str()) && !Gone() &&
        GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
      left.push_back(folder);
  }
  return left;
}

InstallationRecord RemoveRecordedFiles(const InstallationRecord& record,
                                       const AnsiText& productFolder) {
  InstallationRecord left;
  for (const RecordedFile& file : record.files) {
    if (!IsRecordedFileOf(file.path, productFolder))
      continue;
    std::wstring path;
    if (GbkToWideExact(file.path, path) && !DeleteRecordedFile(path))
      left.files.push_back(file);
  }
  // The moved-aside originals an installation could not delete go as well;
  // a file that only looks like one (the user's "X.~replaced") is no
  // leftover unless the record names it.
  for (const AnsiText& leftover : record.leftovers) {
    std::wstring path;
    if (IsRecordedFileOf(leftover, productFolder) && GbkToWideExact(leftover, path) &&
        !DeleteRecordedFile(path))
      left.leftovers.push_back(leftover);
  }
  left.folders = RemoveEmptyRecordedFolders(record.folders, productFolder);
  return left;
}
