// Crash-safe replacement of a file's content: the bytes go to a temporary file in the target's
// folder, which is renamed over the target only when everything was written. Any failure leaves
// an existing target untouched and no temporary file behind.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

enum class TSaveResult {
  Ok,
  FolderFailed,     // the target folder could not be created
  NotWritable,      // the target exists and the user may not write it
  CreateFailed,     // the temporary file could not be created
  WriteFailed,      // write, flush, sync or close failed (disk full, size limit, I/O error)
  RenameFailed,
};

// Creates missing parent folders. A symbolic link as target replaces the file it points to and
// keeps the link. The mode, owner and group of a replaced file are kept.
[[nodiscard]] TSaveResult SaveBytesToFile(const std::string& path, std::string_view bytes);

}  // namespace kalvora
