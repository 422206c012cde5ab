#include "app/steps/InstallationPlaces.h"

#include "app/steps/InstallationDirectory.h"
#include "app/steps/InstalledProduct.h"

InstallationPlaces PlacesOfDirectory(const AnsiText& directory) {
  InstallationPlaces places;
  places.directory = directory;
  places.productFolder = InstalledProductFolder(directory);
  places.executable = InstalledExecutablePath(directory);
  return places;
}

bool PlacesOfTypedDirectory(const AnsiText& typed, InstallationPlaces& places) {
  AnsiText normal;
  if (!NormalInstallationDirectory(typed, normal))
    return false;
  places = PlacesOfDirectory(normal);
  return true;
}
