#include "app/InstalledProduct.h"

#include "text/PathText.h"

AnsiText InstalledExecutablePath(const AnsiText& installationDirectory) {
  return EnsureTrailingBackslash(installationDirectory) + "Norvane\\Norvane.exe";
}
