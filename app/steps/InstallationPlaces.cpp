#include "app/steps/InstallationPlaces.h"

#include "app/steps/InstallationDirectory.h"
#include "app/steps/InstalledProduct.h"
#include "installation/ProductFiles.h"
#include "text/TextConversion.h"

InstallationPlaces PlacesOfDirectory(const AnsiText& directory) {
  InstallationPlaces places;
  places.directory = directory;
  places.productFolder = InstalledProductFolder(directory);
  places.executable = InstalledExecutablePath(directory);
  if (places.productFolder.empty())
    return places;
  places.uninstaller = UninstallerPath(places.productFolder);
  places.record = RecordPath(places.productFolder);
  if (!GbkToWideExact(places.productFolder, places.wideProductFolder) ||
      !GbkToWideExact(places.uninstaller, places.wideUninstaller) ||
      !GbkToWideExact(places.record, places.wideRecord)) {
    places.wideProductFolder.clear();
    places.wideUninstaller.clear();
    places.wideRecord.clear();
  }
  return places;
}

bool PlacesOfTypedDirectory(const AnsiText& typed, InstallationPlaces& places) {
  AnsiText normal;
  if (!NormalInstallationDirectory(typed, normal))
    return false;
  places = PlacesOfDirectory(normal);
  return true;
}
