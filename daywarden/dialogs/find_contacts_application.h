// Where "Peopledex.exe" is on the device: a depth-first search of the whole file system that
// leaves out the user's documents folder.
#pragma once

#include <string>

#include <windows.h>

// The path of the first file named `fileName` (letter case counts) under `folder` ("" for the
// root), searching sub-folders in the order the file system lists them and skipping every folder
// named `skip` (case counts as well). Empty when there is none.
std::u16string findFileSkipping(const std::u16string& folder, const std::u16string& skip, LPCWSTR fileName);

// "Peopledex.exe" anywhere but inside the documents folder (and any folder of that name); empty
// when it is nowhere.
std::u16string findContactsApplication();
