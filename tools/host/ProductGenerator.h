#pragma once
// The default product: the entries of ProductItems with their names in GBK
// and their content made, the main program read from the built Norvane.exe.

#include <string>
#include <vector>

#include "tools/host/ProductArchiveWriter.h"

// False with `error` set when the program cannot be read or a name has no
// GBK form.
bool MakeProductEntries(const std::string& mainProgramPath, std::vector<ProductEntry>& entries,
                        std::string& error);
