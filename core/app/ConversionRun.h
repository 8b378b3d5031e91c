// TConversionRun: the file-by-file part of a conversion run. Each file is loaded and written by the
// run's text converter; then the source is deleted and the target opened when asked, and the final
// status is reported.
//
// Durability is bought once per group, not per file: a file that replaces an existing one, or whose
// source is to be deleted, stays a complete, closed file in the pending group until the group is
// flushed: one sync of each file system involved, the renames (on several threads, the files being
// distinct), and (when sources are to be deleted) one more sync before any source is removed. The
// replaced contents are let go in the background (TFileReleaser) while the run goes on. A new file
// that deletes nothing is stored at once. A file whose source or target is a path of the pending
// group flushes the group first, so the outcome equals converting one file after the other. A
// source is deleted only when its target is stored, synced and another file than the source
// (device and inode). A file that cannot be written while a group is pending or replaced contents
// are being let go is tried once more after both, since they free the space of those contents.
//
// Temporary files that killed runs left in a target folder are removed when the run first writes
// there (RemoveStaleTemporaryFiles).
//
// A file whose save the converter's Stop ends is rolled back and reported with no status.
//
// A file whose conversion throws (out of memory on a huge file) fails alone: status 8 when it
// happened while its source was loaded and tested, 9 while it was written; its temporary file goes.
//
// Abandon (also the destructor) removes every pending temporary file and reports nothing for those
// files. One thread at a time; one run at a time per converter.
//
// Read and Write, the costly part of a file, touch nothing of the run: several threads may prepare
// files with converters of their own (and store those the caller marks StoreAtOnce), and Complete
// then finishes each in list order as Convert would have (ConversionPool.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/app/RunPlan.h"
#include "core/common/FileReleaser.h"
#include "core/common/SafeSave.h"
#include "core/engine/TextConverterObjects.h"

namespace kalvora {

// A job on its way through the run: read and written to its temporary file, not yet stored.
struct TPreparedJob {
  TConversionJob Job;
  int32_t Status = 0;    // final unless Written
  bool Written = false;  // File holds the complete new content
  // The save failed: worth one more try once the pending group freed the room it holds.
  bool WriteFailed = false;
  int Error = 0;
  std::string_view Reason;
  size_t SourceBytes = 0;
  // A written file that waits for its group is closed at once, so that the group holds no
  // descriptors; a new file needs no sync and keeps its descriptor until its turn.
  TSaveResult Closed = TSaveResult::Ok;
  // Set by the run for a new file that nothing before it in the list reads or writes: Write then
  // stores it at once, on the worker's thread, instead of in its turn.
  bool StoreAtOnce = false;
  bool Stored = false;  // Write stored it (Committed says how it went)
  TSaveResult Committed = TSaveResult::Ok;
  TSafeSaveFile File;
};

class TConversionRun {
 public:
  using TStatusEvent = std::function<void(const TConversionJob& AJob, int32_t AStatus)>;
  using TOpenEvent = std::function<void(const std::string& APath)>;

  TConversionRun(TTextConverterObj& converter, TStatusEvent onStatus, TOpenEvent onOpen);
  ~TConversionRun();
  TConversionRun(const TConversionRun&) = delete;
  TConversionRun& operator=(const TConversionRun&) = delete;

  // Groups are flushed when they reach either limit. A sync of a file system costs about as much
  // for a few files as for thousands, so the first group holds FirstGroupFiles, so that results
  // show early, and each further group twice as many as the one before, up to MaxGroupFiles. The
  // limits stay small, as every file of a group is a temporary file until the group is flushed.

  // With Skip, a file whose target encoding cannot hold all its characters is left as it is with
  // status 8; the check encodes it in memory before anything is written.
  TLossRule OnLoss = TLossRule::Write;

  size_t FirstGroupFiles = 64;
  size_t MaxGroupFiles = 2048;
  size_t MaxGroupBytes = size_t{32} << 20;

  // Loads the job's source and applies the text-file test: nullopt when the file is to be
  // converted, else the status it ends with (4, 7, 8, or 0 for no text file).
  [[nodiscard]] std::optional<int32_t> Load(const TConversionJob& job);
  // After Load: job.Loss becomes the characters a save would lose, counted in memory. The status
  // the job then ends with unwritten (8: skipped for them under Skip, the reason in job.Failure;
  // or no memory to count them), else nullopt.
  [[nodiscard]] std::optional<int32_t> CheckLoss(TConversionJob& job);
  void Convert(TConversionJob job);
  // Loads and tests the job's source with the given converter; false when its status is final.
  [[nodiscard]] static bool Read(TTextConverterObj& converter, TLossRule onLoss, TPreparedJob& job,
                                 std::string& scratch);
  // After Read: writes the temporary file of the job's target (and stores it, with StoreAtOnce).
  static void Write(TTextConverterObj& converter, TPreparedJob& job);
  // Finishes a prepared job: it is stored at once or joins the pending group, or reports its status.
  void Complete(std::unique_ptr<TPreparedJob> job);
  // Before anything is written to the job's target folder: stale temporary files go.
  void CleanTargetFolder(const TConversionJob& job);
  // Whether the job reads or writes a path of the pending group.
  [[nodiscard]] bool MeetsPending(const TConversionJob& job) const;
  void Flush();
  void Abandon();
  [[nodiscard]] size_t PendingCount() const { return pending_.size(); }
  // Files stored or waiting to be may still hold room on the disk: the pending group's temporary
  // files, and the old contents they replaced until the releaser has let them go.
  [[nodiscard]] bool HoldsRoom() { return !pending_.empty() || releaser_.Busy(); }

 private:
  void FlushIfGroupFull();
  // error: the errno of a failure, reported as the job's Failure.
  // Reports the status; a failure carries the reason and the system's error text in its Failure.
  void Finish(const TConversionJob& job, int32_t status, int error = 0, std::string_view reason = {});
  // Finish with the reason of a failed commit.
  void FinishFailedCommit(const TConversionJob& job, TSaveResult result, const TSafeSaveFile& file);
  void DeleteSourceOf(const TConversionJob& job) const;

  TTextConverterObj& converter_;
  TStatusEvent onStatus_;
  TOpenEvent onOpen_;
  std::vector<std::unique_ptr<TPreparedJob>> pending_;
  std::unordered_set<std::string> pendingPaths_;
  std::unordered_set<std::string> cleanedFolders_;  // cleared of stale temporary files already
  size_t pendingBytes_ = 0;
  size_t groupFiles_ = 0;  // the limit of the current group; 0 before the first
  std::string scratch_;
  // Last: destroyed first, it waits until every replaced content is let go.
  TFileReleaser releaser_;
};

}  // namespace kalvora
