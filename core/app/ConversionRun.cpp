#include "core/app/ConversionRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "core/app/CharacterLoss.h"
#include "core/common/OpenFolders.h"
#include "core/common/TextRules.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {

namespace {

// Over many small files in place, the renames over the old files cost most of the run: each waits
// while the file system frees the old content (and, where freed blocks are discarded, for the
// device). A group is committed on several threads, whose waits overlap: one per this many files,
// up to kMaxCommitters.
constexpr size_t kFilesPerCommitter = 16;
constexpr size_t kMaxCommitters = 8;

void CommitPending(TPreparedJob& pending, bool synced, TFileReleaser& releaser) {
  if (!synced) {
    pending.File.Abort();
    pending.Status = fsSavingFailed;
  } else if (pending.Committed = pending.File.Commit(TSaveSync::Caller);
             pending.Committed != TSaveResult::Ok) {
    pending.Status = fsSavingFailed;
  }
  if (const int replaced = pending.File.TakeReplaced(); replaced >= 0) releaser.Add(replaced);
}

// One folder per file system among the given ones, and for each folder the index of its entry.
struct TFileSystems {
  std::vector<std::string> Folders;  // one folder on each file system
  std::vector<dev_t> Devices;
  std::vector<bool> Synced;

  // The files of a group mostly come folder after folder: a folder is looked at once for a row.
  size_t IndexOf(std::string folder) {
    if (folder == lastFolder_) return lastIndex_;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) st.st_dev = 0;
    lastIndex_ = Devices.size();
    for (size_t i = 0; i < Devices.size(); ++i)
      if (Devices[i] == st.st_dev) lastIndex_ = i;
    if (lastIndex_ == Devices.size()) {
      Folders.push_back(folder);
      Devices.push_back(st.st_dev);
      Synced.push_back(false);
    }
    lastFolder_ = std::move(folder);
    return lastIndex_;
  }
  void SyncAll() {
    for (size_t i = 0; i < Folders.size(); ++i) Synced[i] = SyncFileSystemOf(Folders[i]);
  }

 private:
  std::string lastFolder_;
  size_t lastIndex_ = 0;
};

// The text-file test (IsBinaryFile) on the file the converter loaded last, without reading it again,
// in the encoding it is read as: a file the user says is UTF-16 is judged as UTF-16. scratch is
// reused for the decoded text.
bool LoadedFileIsBinary(const TTextConverterObj& converter, std::string& scratch) {
  return IsBinaryContent(converter.SourceBytes(), converter.SourceCodePage(), scratch);
}

constexpr const char* kChangedMeanwhile = "changed while converting; left as the other process left it";

}  // namespace

TConversionRun::TConversionRun(TTextConverterObj& converter, TStatusEvent onStatus, TOpenEvent onOpen)
    : converter_(converter), onStatus_(std::move(onStatus)), onOpen_(std::move(onOpen)) {}

TConversionRun::~TConversionRun() {
  Abandon();
}

bool TConversionRun::MeetsPending(const TConversionJob& job) const {
  return !pendingPaths_.empty() && (pendingPaths_.contains(job.Source) || pendingPaths_.contains(job.Target));
}

void TConversionRun::Finish(const TConversionJob& job, int32_t status, int error, std::string_view reason) {
  if (!onStatus_) return;
  if ((error == 0 && reason.empty()) || IsSuccessStatus(status)) return onStatus_(job, status);
  TConversionJob failed = job;
  failed.Failure = reason;
  if (error != 0) failed.Failure.append(reason.empty() ? "" : "; ").append(std::strerror(error));
  onStatus_(failed, status);
}

void TConversionRun::FinishFailedCommit(const TConversionJob& job, TSaveResult result,
                                        const TSafeSaveFile& file) {
  if (result == TSaveResult::SourceChanged) return Finish(job, fsLoadingFailed, 0, kChangedMeanwhile);
  const std::string kept =
      file.KeptCopy().empty() ? std::string() : "its complete new content is in " + file.KeptCopy();
  Finish(job, fsSavingFailed, file.Error(), kept);
}

void TConversionRun::DeleteSourceOf(const TConversionJob& job) const {
  struct stat source {};
  struct stat target {};
  if (stat(job.Source.c_str(), &source) != 0 || stat(job.Target.c_str(), &target) != 0) return;
  if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) return;
  unlink(job.Source.c_str());
}

namespace {

// With testAtSave, the text-file test is left to a save that reads the bytes anyway.
std::optional<int32_t> LoadWith(TTextConverterObj& converter, const TConversionJob& job, std::string& scratch,
                                bool testAtSave) try {
  converter.RefuseBinary = false;
  if (!converter.LoadFromFile(job.Source))
    return converter.LastLoadAccess() == TFileAccess::Missing ? fsSourceNotFound : fsLoadingFailed;
  if (!job.TextFilesOnly) return std::nullopt;
  if (testAtSave) {
    converter.RefuseBinary = true;
    return std::nullopt;
  }
  if (LoadedFileIsBinary(converter, scratch)) return fsNew;
  return std::nullopt;
} catch (const std::exception&) {
  // The text test decodes the whole file: a huge one may not fit in memory.
  return fsProcessingFailed;
}

std::optional<int32_t> CheckLossWith(TTextConverterObj& converter, TLossRule onLoss,
                                     TConversionJob& job) try {
  job.Loss = {converter.CountLostCharacters(), converter.WriteCodePage()};
  if (onLoss != TLossRule::Skip || job.Loss.Count == 0) return std::nullopt;
  job.Failure = SkippedForLossText(job.Loss);
  return fsProcessingFailed;
} catch (const std::exception&) {
  return fsProcessingFailed;
}

}  // namespace

std::optional<int32_t> TConversionRun::Load(const TConversionJob& job) {
  return LoadWith(converter_, job, scratch_, false);
}

std::optional<int32_t> TConversionRun::CheckLoss(TConversionJob& job) {
  return CheckLossWith(converter_, OnLoss, job);
}

bool TConversionRun::Read(TTextConverterObj& converter, TLossRule onLoss, TPreparedJob& job,
                          std::string& scratch) {
  // A loss count reads the whole text before the save; the test goes with it.
  std::optional<int32_t> status = LoadWith(converter, job.Job, scratch, onLoss != TLossRule::Skip);
  if (!status && onLoss == TLossRule::Skip) status = CheckLossWith(converter, onLoss, job.Job);
  if (status) job.Status = *status;
  return !status;
}

void TConversionRun::Write(TTextConverterObj& converter, TPreparedJob& job) try {
  if (job.Job.TargetFolderIsNew) job.File.AssumeNew();
  job.Status = converter.WriteToFile(job.Job.Target, job.File);
  if (job.Status == stfBinary) job.Status = fsNew;  // not a text file: left out, as the load would
  job.WriteFailed = job.Status == fsSavingFailed;
  job.Written = IsSuccessStatus(job.Status) && job.File.Prepared();
  if (job.Written) {
    job.Job.Loss = {converter.LostCharacters(), converter.WriteCodePage()};
    job.SourceBytes = converter.SourceBytes().size();
    if (job.StoreAtOnce && !job.File.ReplacesExisting() && !job.Job.DeleteSource) {
      job.Committed = job.File.Commit(TSaveSync::Each);
      job.Stored = true;
      return;
    }
    // A file is closed now, so that it waits for its turn or its group without a descriptor; one
    // without a name that is stored in its turn keeps it, since it would be gone.
    if (!job.File.Unnamed() || job.Job.DeleteSource) job.Closed = job.File.Close(TSaveSync::Caller);
    return;
  }
  job.Error = job.File.Error();
  job.Reason = {};
  if (job.Status == stfSourceChanged) job.Reason = kChangedMeanwhile;
  if (job.Status == stfProcessingFailed && converter.SourceCutOff()) job.Reason = "ends inside a character";
} catch (const std::exception&) {
  // Out of memory while the text was converted and written.
  job.File.Abort();
  job.Status = fsSavingFailed;
  job.Written = false;
  job.WriteFailed = false;
  job.Error = 0;
  job.Reason = {};
}

void TConversionRun::CleanTargetFolder(const TConversionJob& job) {
  if (std::string folder = FolderOf(job.Target); !cleanedFolders_.contains(folder)) {
    RemoveStaleTemporaryFiles(folder);
    cleanedFolders_.insert(std::move(folder));
  }
}

void TConversionRun::Convert(TConversionJob job) {
  if (MeetsPending(job)) Flush();
  auto prepared = std::make_unique<TPreparedJob>();
  prepared->Job = std::move(job);
  if (Read(converter_, OnLoss, *prepared, scratch_)) {
    CleanTargetFolder(prepared->Job);
    Write(converter_, *prepared);
    if (prepared->WriteFailed && HoldsRoom()) {
      // The pending group may hold the room this file lacks (a full disk): its renames free the old
      // contents, so finish it and try once more.
      Flush();
      releaser_.Drain();
      Write(converter_, *prepared);
    }
  }
  Complete(std::move(prepared));
}

void TConversionRun::Complete(std::unique_ptr<TPreparedJob> job) {
  if (job->Status == stfStopped) return;
  if (!job->Written) return Finish(job->Job, job->Status, job->Error, job->Reason);
  TSafeSaveFile& file = job->File;
  if (job->Closed != TSaveResult::Ok) return Finish(job->Job, fsSavingFailed, file.Error());
  if (!file.ReplacesExisting() && !job->Job.DeleteSource) {
    // A new file that replaces nothing and deletes nothing gains nothing from a sync.
    if (const TSaveResult committed = job->Stored ? job->Committed : file.Commit(TSaveSync::Each);
        committed != TSaveResult::Ok)
      return FinishFailedCommit(job->Job, committed, file);
    if (job->Job.OpenTarget && onOpen_) onOpen_(job->Job.Target);
    return Finish(job->Job, job->Status);
  }
  try {
    pendingPaths_.insert(job->Job.Source);
    pendingPaths_.insert(job->Job.Target);
    pendingPaths_.insert(file.FinalPath());
    pending_.reserve(pending_.size() + 1);
  } catch (const std::exception&) {
    // No memory to keep it for the group: the file goes, the job fails alone.
    file.Abort();
    return Finish(job->Job, fsSavingFailed);
  }
  pendingBytes_ += job->SourceBytes;
  pending_.push_back(std::move(job));
  if (groupFiles_ == 0) groupFiles_ = std::min(FirstGroupFiles, MaxGroupFiles);
  FlushIfGroupFull();
}

void TConversionRun::FlushIfGroupFull() {
  if (pending_.empty() || (pending_.size() < groupFiles_ && pendingBytes_ < MaxGroupBytes)) return;
  Flush();
  groupFiles_ = std::min(2 * groupFiles_, MaxGroupFiles);
}

void TConversionRun::Flush() {
  if (pending_.empty()) return;
  // Taken out first: whatever throws below, the run keeps no half-flushed group, and the files not
  // yet committed are removed on the way out.
  const std::vector<std::unique_ptr<TPreparedJob>> group = std::move(pending_);
  pending_.clear();
  pendingPaths_.clear();
  pendingBytes_ = 0;

  TFileSystems fileSystems;
  std::vector<size_t> fileSystemOf;
  fileSystemOf.reserve(group.size());
  for (const auto& pending : group)
    fileSystemOf.push_back(fileSystems.IndexOf(FolderOf(pending->File.FinalPath())));
  fileSystems.SyncAll();

  // The files of a group are distinct and their contents durable, so they commit in any order.
  std::atomic<size_t> next{0};
  auto commit = [this, &group, &fileSystems, &fileSystemOf, &next] {
    TOpenFolders folders;
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < group.size();)
      CommitPending(*group[i], fileSystems.Synced[fileSystemOf[i]], releaser_);
  };
  std::vector<std::thread> helpers;
  const size_t committers = std::min(kMaxCommitters, group.size() / kFilesPerCommitter);
  try {
    while (helpers.size() + 1 < committers) helpers.emplace_back(commit);
  } catch (const std::system_error&) {
    // Fewer threads commit them all.
  }
  commit();
  for (std::thread& helper : helpers) helper.join();
  const bool anyDeletion = std::any_of(group.begin(), group.end(), [](const auto& pending) {
    return pending->Job.DeleteSource && IsSuccessStatus(pending->Status);
  });
  // The renames must be durable before a source goes.
  if (anyDeletion) fileSystems.SyncAll();

  for (size_t i = 0; i < group.size(); ++i) {
    const TPreparedJob& pending = *group[i];
    if (IsSuccessStatus(pending.Status)) {
      if (pending.Job.DeleteSource && fileSystems.Synced[fileSystemOf[i]]) DeleteSourceOf(pending.Job);
      if (pending.Job.OpenTarget && onOpen_) onOpen_(pending.Job.Target);
    }
    if (pending.Committed != TSaveResult::Ok) {
      FinishFailedCommit(pending.Job, pending.Committed, pending.File);
      continue;
    }
    Finish(pending.Job, pending.Status);
  }
}

void TConversionRun::Abandon() {
  pending_.clear();  // each TSafeSaveFile removes its temporary file
  pendingPaths_.clear();
  pendingBytes_ = 0;
}

}  // namespace kalvora
