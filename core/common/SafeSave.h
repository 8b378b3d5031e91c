// Crash-safe replacement of a file's content: the bytes go to a temporary file in the target's
// folder (".NAME.kvtmp-PID-XXXXXX"), which is renamed over the target only when everything was
// written, so no final name ever holds a partial content, even after kill -9. A target that does
// not exist yet is written to a file without a name (O_TMPFILE) that gets the target's name when
// complete; it keeps its descriptor until then (a killed process leaves nothing of it), and is
// named like a temporary file when Close is called first or where the file system has no such
// files. Any failure leaves
// an existing target untouched and no temporary file behind. Replacing an existing file syncs the
// temporary file before the rename and the folder after it, so a crash never leaves an empty file
// where the old content was. A target that does not exist yet has no old content to protect: it is
// not synced, and its rename replaces nothing that appeared at the name meanwhile. A size limit of the
// process (RLIMIT_FSIZE) makes a save fail instead of killing the process.
//
// A rename would make a new file of the target. A target with more than one link, or whose owner
// or group the writer cannot give a new file (another user's file it may write), keeps its
// identity instead: the complete new content is synced in the temporary file, copied over the
// target, which is synced, and only then removed. A crash in between leaves the complete content
// beside the target; so does a copy that fails, and KeptCopy names it.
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
  SourceChanged,  // the file the content was made from changed before the rename (see GuardSource)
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
  // The next Prepare takes the target for one that is not there (its folder was made for this run
  // of saves) and does not look for it; should a file be there by the commit, the commit fails and
  // that file stays.
  void AssumeNew() { assumeNew_ = true; }
  // Appends to the new content; may be called any number of times after a successful Prepare.
  [[nodiscard]] TSaveResult Write(std::string_view bytes);
  // Ends the writing: gives the temporary file the replaced file's mode, owner, group and extended
  // attributes and closes it (syncing it first with TSaveSync::Each). Commit does this when it was
  // not done; a group of saves does it early, so that it waits without open descriptors. On failure
  // the save is abandoned.
  [[nodiscard]] TSaveResult Close(TSaveSync sync);
  // Makes Commit refuse (SourceChanged) when the file at source no longer has the given state
  // (SameFileState): content made from a file that another process changed meanwhile must not
  // replace anything. Valid until the next Prepare.
  void GuardSource(const std::string& source, const struct stat& state);
  // Closes the file when still open and renames the temporary file to the target. On failure the
  // save is abandoned.
  [[nodiscard]] TSaveResult Commit(TSaveSync sync);
  // Removes the temporary file; the target stays as it was. Safe to call at any time.
  void Abort();
  // After a Commit that replaced a file by a rename: a descriptor that holds the replaced file, whose
  // close frees the old content (see TFileReleaser); -1 when there is none. A hold not taken is
  // closed by the next Prepare or the destructor.
  [[nodiscard]] int TakeReplaced();

  // The file that is replaced or created (the target with its links resolved); valid after Prepare.
  [[nodiscard]] const std::string& FinalPath() const { return finalPath_; }
  [[nodiscard]] bool ReplacesExisting() const { return replaces_; }
  // The errno of the last failure since Prepare ("No space left on device"), 0 when none was given.
  [[nodiscard]] int Error() const { return error_; }
  // What the replaced file was at Prepare; valid while ReplacesExisting.
  [[nodiscard]] const struct stat& Replaced() const { return old_; }
  // After a failed Commit that could not finish copying the content over a target that keeps its
  // identity: the temporary file that holds the complete new content, left beside the target.
  [[nodiscard]] const std::string& KeptCopy() const { return keptCopy_; }
  // A temporary file waits for Commit.
  [[nodiscard]] bool Prepared() const { return !createdPath_.empty() || unnamed_; }
  // The new content is in a file without a name, which only its descriptor holds.
  [[nodiscard]] bool Unnamed() const { return unnamed_; }

 private:
  // Gives the temporary file the replaced file's owner, group, extended attributes and mode; false
  // when the owner or group cannot be given.
  bool KeepAttributes();
  // Copies the complete temporary file over the target, which keeps its inode, owner, group and
  // links, and removes it; on failure it stays as KeptCopy.
  TSaveResult CopyOverTarget();
  // Creates the file the content goes to: for a new target one without a name where it can;
  // false with errno set (ENOENT: the folder is missing) when it cannot.
  bool Create();
  bool CreateUnnamed();
  // Creates the temporary file beside finalPath_; false with errno set when it cannot.
  bool CreateTemporary();
  // Gives the file without a name a temporary name, so that it may be closed.
  bool NameUnnamed();
  // Calls take with free temporary names beside finalPath_ until it takes one (which becomes
  // createdPath_) or fails other than for a name in use; false with errno set when none was taken.
  template <typename TTake>
  bool TakeTemporaryName(TTake take);
  [[nodiscard]] bool SourceUnchanged() const;
  TSaveResult CommitUnnamed();
  void ReleaseReplaced();
  // Keeps errno as the reason, abandons the save and returns result.
  TSaveResult Failed(TSaveResult result);

  std::string finalPath_;
  std::string createdPath_;  // the temporary file, removed unless committed
  std::string guardedSource_;
  struct stat guardedState_ {};
  struct stat old_ {};
  int fd_ = -1;
  int replacedHold_ = -1;
  int error_ = 0;
  bool replaces_ = false;
  bool unnamed_ = false;
  bool assumeNew_ = false;     // fd_ is a file without a name, which a Commit links at finalPath_
  bool keepIdentity_ = false;  // the content is copied over the target instead of renamed
  std::string keptCopy_;
};

[[nodiscard]] TSaveResult SaveBytesToFile(const std::string& path, std::string_view bytes);

// Removes the temporary files that processes which ended without cleaning up (killed) left in the
// folder: only this user's, only those whose process id names no running process.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Flushes the whole file system that holds path (a file or folder) to the device.
[[nodiscard]] bool SyncFileSystemOf(const std::string& path);

}  // namespace kalvora
