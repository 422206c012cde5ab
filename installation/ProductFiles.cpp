/*
 * Joins the product folder and fixed file names by plain concatenation, so the folder must bring
 * its own trailing backslash.
 */
#include "installation/ProductFiles.h"

AnsiText ProductProgramPath(const AnsiText& productFolder) {
  return productFolder + kProductProgramName;
}

AnsiText UninstallerPath(const AnsiText& productFolder) {
  return productFolder + kUninstallerName;
}

AnsiText RecordPath(const AnsiText& productFolder) {
  return productFolder + kRecordName;
}
