/*
 * Settles a directory entry's folder by the first route that applies: made by the recorder,
 * created below a remembered parent, already there, or the full prefix walk. Every success except
 * mere existence adds the folder to the set that later entries consult.
 */
#include "extraction/MadeFolders.h"

#include "extraction/DirectoryPath.h"
#include "extraction/RecordKeeper.h"
#include "archive/FileSystemPath.h"
#include "win/WidePath.h"

void MadeFolders::Remember(const std::wstring& path) {
  folders.insert(WithoutFinalBackslash(path));
}

bool MadeFolders::Ensure(const std::wstring& path, RecordKeeper* recorder) {
  if (!EnsureDirectoryPath(path, recorder)) {
    return false;
  }
  Remember(path);
  return true;
}

bool MadeFolders::EnsureEntryFolder(const std::wstring& path, RecordKeeper* recorder) {
  const std::wstring folder = WithoutFinalBackslash(path);
  bool made = false;
  if (recorder != nullptr && !recorder->EnterFolder(folder, made)) {
    return false;
  }
  if (made) {
    Remember(folder);
    return true;
  }
  const std::wstring parent = FolderPartOf(folder);
  if (!parent.empty() && folders.count(parent) != 0) {
    if (!CreateDirectoryRecursive(folder, recorder)) {
      return false;
    }
    Remember(folder);
    return true;
  }
  // Existence alone is accepted without Remember, so this folder does not open the short route for
  // its children.
  return FileSystemPathExists(path) || Ensure(path, recorder);
}
