/*
 * Loads a whole archive, follows its central directory and adds up the figures, with the archive
 * check's own test for directories.
 */
#include "tools/host/ArchiveFigures.h"

#include "tools/host/ArchiveCheck.h"
#include "tools/host/ZipCatalog.h"

bool ReadArchiveFigures(const std::string& path, ArchiveFigures& figures) {
  // Cleared first, so a failed read leaves zeros and not the caller's old values.
  figures = {};
  ArchiveData archive;
  ArchiveCatalog catalog;
  if (!ReadArchiveFile(path, archive) || !ReadArchiveCatalog(archive, catalog)) {
    return false;
  }
  figures.archiveSize = archive.size();
  figures.entryCount = static_cast<std::uint32_t>(catalog.entries.size());
  for (const CatalogEntry& entry : catalog.entries) {
    const bool directory = IsDirectoryEntry(entry.central.externalAttributes, entry.name);
    figures.directoryCount += directory ? 1 : 0;
    figures.unpackedSize += entry.central.uncompressedSize;
  }
  return true;
}
