// Crash-safe replacement of a file's content: the bytes go to a temporary file in the target's
// folder (".NAME.kvtmp-XXXXXX"), which is renamed over the target only when everything was written.
// Any failure leaves an existing target untouched and no temporary file behind. Replacing an
// existing file syncs the temporary file before the rename and the folder after it, so a crash
// never leaves an empty file where the old content was. A target that does not exist yet has
// nothing to protect: it is created under its own name (exclusively, so nothing that appears
// meanwhile is overwritten), not synced, and removed again on any failure and when the save is
// abandoned before its Commit. A size limit of the process (RLIMIT_FSIZE) makes a save fail
// instead of killing the process.
//
// SaveBytesToFile is the one-call form. TSafeSaveFile splits it into Prepare, Write, Close and
// Commit so a batch can write a group of temporary files, sync the file system once and then
// rename the group:
//   for each: Prepare, Write, Close(TSaveSync::Caller);  SyncFileSystemOf(folder);
//   for each: Commit(TSaveSync::Caller);  SyncFileSystemOf(folder)  (makes the renames durable).
// Each object is used by one thread at a time; different objects may be used in parallel.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kalvora {

enum class TSaveResult {
  Ok,
  FolderFailed,  // the target folder could not be created
  NotWritable,   // the target exists and the user may not write it, or it is no regular file
  CreateFailed,  // the temporary file could not be created
  WriteFailed,   // write, flush, sync or close failed (disk full, size limit, I/O error)
  RenameFailed,
};

enum class TSaveSync {
  Each,    // sync this file (when it replaces one) and its folder
  Caller,  // the caller syncs the file system before and after committing a group
};

class TSafeSaveFile {
 public:
  TSafeSaveFile() = default;
  ~TSafeSaveFile();  // an uncommitted save is abandoned
  TSafeSaveFile(const TSafeSaveFile&) = delete;
  TSafeSaveFile& operator=(const TSafeSaveFile&) = delete;

  // Resolves a symbolic link to the file it points to (the link is kept), refuses a target the user
  // may not write, creates missing parent folders and the temporary file.
  [[nodiscard]] TSaveResult Prepare(const std::string& path);
  // Appends to the new content; may be called any number of times after a successful Prepare.
  [[nodiscard]] TSaveResult Write(std::string_view bytes);
  // Ends the writing: gives the temporary file the replaced file's mode, owner, group and extended
  // attributes and closes it (syncing it first with TSaveSync::Each). Commit does this when it was
  // not done; a group of saves does it early, so that it waits without open descriptors. On failure
  // the save is abandoned.
  [[nodiscard]] TSaveResult Close(TSaveSync sync);
  // Closes the file when still open and renames the temporary file over the target; a new file
  // needs no rename. On failure the save is abandoned.
  [[nodiscard]] TSaveResult Commit(TSaveSync sync);
  // Removes the temporary or uncommitted new file; a replaced target stays as it was. Safe to call
  // at any time.
  void Abort();

  // The file that is replaced or created (the target with its links resolved); valid after Prepare.
  [[nodiscard]] const std::string& FinalPath() const { return finalPath_; }
  [[nodiscard]] bool ReplacesExisting() const { return replaces_; }
  // The errno of the last failure since Prepare ("No space left on device"), 0 when none was given.
  [[nodiscard]] int Error() const { return error_; }

 private:
  void KeepAttributes();
  // Keeps errno as the reason, abandons the save and returns result.
  TSaveResult Failed(TSaveResult result);
  // Opens finalPath_ as a new file; false when anything is at that name or it cannot be made.
  bool CreateDirectly();

  std::string finalPath_;
  std::string createdPath_;  // what this save made and removes unless committed
  struct stat old_ {};
  int fd_ = -1;
  int error_ = 0;
  bool replaces_ = false;
  bool direct_ = false;  // the content goes straight into a new finalPath_
};

[[nodiscard]] TSaveResult SaveBytesToFile(const std::string& path, std::string_view bytes);

// Flushes the whole file system that holds path (a file or folder) to the device.
[[nodiscard]] bool SyncFileSystemOf(const std::string& path);

}  // namespace kalvora
