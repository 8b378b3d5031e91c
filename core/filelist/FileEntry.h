// The directory data of one path the file list is asked to add, in the same form the folder search
// reports its entries (TFinderEntry), so both ways of adding build items alike. Links are
// followed; hidden means the name begins with ".", read-only that the owner has no write
// permission, and the creation time is the birth time (the change time where the file system
// keeps none). Stateless; any thread.
#pragma once

#include <string>

#include "core/search/FileFinderObjects.h"

namespace kalvora {

// False when nothing exists under the path, or only something that is neither a regular file nor a
// folder (a device, pipe or socket). entry.Name views the last component of path.
bool ReadPathEntry(const std::string& path, TFinderEntry& entry);

}  // namespace kalvora
