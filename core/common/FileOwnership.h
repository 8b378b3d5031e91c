// The permission bits and owner of a file, as a listing shows them ("-rw-r--r--", "ann", "staff"),
// for the properties window. It reads the file system, so callers on the user-interface thread run
// it in the background.
#pragma once

#include <string>

namespace kalvora {

struct TFileOwnership {
  bool Found = false;
  std::string Permissions;
  std::string Owner;  // the user name, else the user number
  std::string Group;  // the group name, else the group number
};

TFileOwnership ReadFileOwnership(const std::string& path);

}  // namespace kalvora
