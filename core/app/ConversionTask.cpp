#include "core/app/ConversionTask.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/app/ConversionPool.h"
#include "core/app/ConversionRun.h"
#include "core/common/Folders.h"
#include "core/common/OpenFolders.h"
#include "core/common/TextRules.h"
#include "core/engine/TextConverterObjects.h"

namespace kalvora {

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

// Everything of one run that lives on the task's thread.
class TConversionTask::TWorker {
 public:
  TWorker(TConversionTask& owner, const TTaskContext& context, const std::atomic<bool>& cancel)
      : owner_(owner),
        context_(context),
        cancel_(cancel),
        events_(context,
                [](std::vector<TEvent>& batch) {
                  for (TEvent& event : batch) event();
                }),
        run_(
            converter_, [this](const TConversionJob& job, int32_t status) { Status(job, status); },
            [this](const std::string& path) {
              Post([&owner = owner_, path] {
                if (owner.OnOpenFile) owner.OnOpenFile(path);
              });
            }) {
    converter_.Stop = &cancel_;
  }

  // Whether the run stopped before its last job.
  bool Run(const TRunPlan& plan) {
    TOpenFolders folders;
    converter_.SetOptions(plan.Options);
    run_.OnLoss = plan.OnLoss;
    const bool stopped =
        plan.Workers > 1 && !plan.AskBeforeOverwrite && !plan.DryRun ? RunPooled(plan) : RunInTurn(plan);
    // Nobody hears of the group any more once the owner is gone: it is rolled back, not stored.
    if (context_.StopRequested()) {
      run_.Abandon();
    } else {
      run_.Flush();
    }
    return stopped;
  }

  void Post(std::function<void()> event) { events_.Add(std::move(event)); }

 private:
  using TEvent = std::function<void()>;

  // A job of the pooled run, from the moment it is begun until its turn.
  struct TEntry {
    TConversionJob Job;
    std::optional<int32_t> Status;  // decided before anything is touched
    bool Pooled = false;            // a worker of the pool prepares it
    bool Stale = false;             // an earlier job stored a file it reads or writes meanwhile
  };

  bool RunInTurn(const TRunPlan& plan) {
    bool stopped = false;
    for (const TConversionJob& job : plan.Jobs) {
      if (!Begin(job)) {
        stopped = true;
        break;
      }
      if (plan.DryRun) {
        Plan(job);
      } else {
        Convert(job, plan.AskBeforeOverwrite);
      }
    }
    return stopped;
  }

  // The workers of the pool read and write the files ahead (and store some, see Admit); this thread
  // finishes each in list order as RunInTurn would, so statuses, their order, the groups and the
  // syncs stay the same. A job whose files an earlier one stored or removed meanwhile is done again
  // in its turn.
  bool RunPooled(const TRunPlan& plan) {
    // The workers go on while a group syncs, a bounded number of files ahead: each done file is a
    // temporary file beside its target, so the room on the disk bounds it too. While a group
    // gathers they may go as far ahead as it holds, so that they have work while it is stored.
    constexpr size_t kFilesAhead = 256;
    const size_t ahead = 2 * plan.Workers + kFilesAhead;
    TConversionPool pool(plan.Workers, ahead + run_.MaxGroupFiles, plan.Options, plan.OnLoss, &cancel_);
    std::deque<TEntry> window;
    bool stopped = false;
    size_t next = 0;
    while (true) {
      const size_t limit = std::min(pool.Capacity(), ahead + run_.PendingCount());
      while (!stopped && next < plan.Jobs.size() && window.size() < limit) {
        // A job is announced in its turn, so that the progress shows the file being finished.
        if (Stopping()) {
          stopped = true;
          break;
        }
        window.push_back(Admit(plan.Jobs[next++], pool));
      }
      if (window.empty()) return stopped;
      if (Stopping()) {
        ReportStored(window, pool);
        return true;
      }
      const std::vector<std::string> written = FinishOldest(window.front(), pool);
      if (!window.front().Status) Forget(window.front().Job);
      window.pop_front();
      if (std::none_of(written.begin(), written.end(),
                       [this](const std::string& path) { return ahead_.contains(path); }))
        continue;
      for (TEntry& entry : window) entry.Stale = entry.Stale || (entry.Pooled && Meets(entry.Job, written));
    }
  }

  // Leaving drops what the pool made and reports none of it (its temporary files go), but for the
  // files the workers stored already: they are there, so they are reported.
  void ReportStored(std::deque<TEntry>& window, TConversionPool& pool) {
    std::vector<std::unique_ptr<TPreparedJob>> left = pool.Close();
    auto prepared = left.begin();
    for (const TEntry& entry : window) {
      if (!entry.Pooled) continue;
      if (*prepared && (*prepared)->Stored) {
        Announce(entry.Job);
        run_.Complete(std::move(*prepared));
      }
      ++prepared;
    }
  }

  static bool Meets(const TConversionJob& job, const std::vector<std::string>& paths) {
    return std::find(paths.begin(), paths.end(), job.Source) != paths.end() ||
           std::find(paths.begin(), paths.end(), job.Target) != paths.end();
  }

  void Forget(const TConversionJob& job) {
    for (const std::string* path : {&job.Source, &job.Target})
      if (const auto it = ahead_.find(*path); it != ahead_.end() && --it->second == 0) ahead_.erase(it);
  }

  TEntry Admit(const TConversionJob& planned, TConversionPool& pool) {
    TEntry entry;
    entry.Job = planned;
    TConversionJob& job = entry.Job;
    if (job.Target.empty()) {
      entry.Status = fsInvalidTargetName;
    } else if (!job.Refusal.empty()) {
      entry.Status = fsTargetExists;
    } else if (job.CreateTargetFolder && !EnsureTargetFolder(job)) {
      entry.Status = fsInvalidTargetName;
    } else if (!run_.MeetsPending(job)) {
      run_.CleanTargetFolder(job);
      auto prepared = std::make_unique<TPreparedJob>();
      prepared->Job = job;
      // A new file in a folder the run made, whose paths no job before it uses, is the same whenever
      // it is stored: the worker stores it, and this thread only reports it.
      prepared->StoreAtOnce = job.TargetFolderIsNew && !job.DeleteSource && !ahead_.contains(job.Source) &&
                              !ahead_.contains(job.Target);
      pool.Add(std::move(prepared));
      entry.Pooled = true;
    }
    if (!entry.Status) {
      ++ahead_[job.Source];
      ++ahead_[job.Target];
    }
    return entry;
  }

  // The paths the job may have stored or removed.
  std::vector<std::string> FinishOldest(TEntry& entry, TConversionPool& pool) {
    Announce(entry.Job);
    if (entry.Status) {
      Status(entry.Job, *entry.Status);
      return {};
    }
    std::vector<std::string> written{entry.Job.Source, entry.Job.Target};
    std::unique_ptr<TPreparedJob> prepared = entry.Pooled ? pool.TakeOldest() : nullptr;
    if (prepared && prepared->Status == stfStopped) return {};
    const size_t pending = run_.PendingCount();
    // A target that is a link was followed ahead of its turn: an earlier job may have made or
    // replaced the file it leads to meanwhile, which the paths compared for Stale do not show.
    const bool followedLink = prepared && prepared->Written && prepared->File.FinalPath() != entry.Job.Target;
    if (prepared && !entry.Stale && !followedLink && !run_.MeetsPending(entry.Job) &&
        !(prepared->WriteFailed && (pending > 0 || run_.HoldsRoom()))) {
      if (prepared->Written) written.push_back(prepared->File.FinalPath());
      run_.Complete(std::move(prepared));
    } else {
      // Stored from what is out of date now, it is done again over the stored file.
      if (prepared && prepared->Stored) entry.Job.TargetFolderIsNew = false;
      prepared.reset();  // made too early or without the room the pending group holds
      if (Stopping()) return {};
      run_.Convert(entry.Job);
    }
    if (run_.PendingCount() < pending) events_.Flush();
    return written;
  }

  [[nodiscard]] bool Stopping() const {
    return cancel_.load(std::memory_order_relaxed) || context_.StopRequested();
  }

  // Announces the job; false when the run stops before it.
  bool Begin(const TConversionJob& job) {
    if (Stopping()) return false;
    Announce(job);
    return true;
  }

  void Announce(const TConversionJob& job) {
    Post([&owner = owner_, job] {
      if (owner.OnFileStarted) owner.OnFileStarted(job);
    });
  }

  void Status(const TConversionJob& job, int32_t status) {
    Post([&owner = owner_, job, status] {
      if (owner.OnStatus) owner.OnStatus(job, status);
    });
  }

  bool ConfirmOverwrite(const std::string& target) {
    events_.Flush();  // the question follows what was reported before it
    // Shared with the answer, which may come after this worker stopped waiting.
    auto replace = std::make_shared<std::atomic<bool>>(false);
    const bool answered =
        context_.RunAndAwait([&owner = owner_, target, replace](std::function<void()> done) {
          if (!owner.OnConfirmOverwrite) return done();
          owner.OnConfirmOverwrite(target, [replace, done = std::move(done)](bool yes) {
            replace->store(yes);
            done();
          });
        });
    return answered && replace->load();
  }

  void Convert(TConversionJob job, bool ask) {
    if (job.Target.empty()) return Status(job, fsInvalidTargetName);
    if (!job.Refusal.empty()) return Status(job, fsTargetExists);
    if (job.CreateTargetFolder && !EnsureTargetFolder(job)) return Status(job, fsInvalidTargetName);
    if (ask) {
      // A file may appear while the user answers; the save then looks for what is there.
      job.TargetFolderIsNew = false;
      // The facts first: a missing source is reported before any question.
      if (!Exists(job.Source)) return Status(job, fsSourceNotFound);
      // Writing over the source is asked about too: it is a file that exists.
      if (Exists(job.Target) && !ConfirmOverwrite(job.Target)) return Status(job, fsTargetExists);
    }
    const size_t pending = run_.PendingCount();
    run_.Convert(job);
    // A group was stored: its statuses are news worth posting at once.
    if (run_.PendingCount() < pending) events_.Flush();
  }

  // Files of a run mostly share their folder: it is made or checked once for a row of them (a
  // folder removed meanwhile is made again by the save itself). A folder the run made holds no
  // file the run has to look for.
  bool EnsureTargetFolder(TConversionJob& job) {
    std::string folder = FolderOf(job.Target);
    if (folder != ensuredFolder_) {
      ensuredFolderIsNew_ = madeFolders_.contains(folder);
      if (!ensuredFolderIsNew_ && !FolderExists(folder)) {
        if (!EnsureFolder(folder)) return false;
        madeFolders_.insert(folder);
        ensuredFolderIsNew_ = true;
      }
      ensuredFolder_ = std::move(folder);
    }
    job.TargetFolderIsNew = ensuredFolderIsNew_;
    return true;
  }

  void Plan(TConversionJob job) {
    if (job.Target.empty()) return Status(job, fsInvalidTargetName);
    if (!job.Refusal.empty()) return Status(job, fsTargetExists);
    if (const std::optional<int32_t> status = run_.Load(job)) return Status(job, *status);
    const uint32_t codePage = converter_.DetectedCodePage();
    const bool bom = converter_.DetectedBOM();
    const uint32_t lineBreak = converter_.DetectedLineBreak();
    if (const std::optional<int32_t> status = run_.CheckLoss(job)) return Status(job, *status);
    Post([&owner = owner_, job = std::move(job), codePage, bom, lineBreak] {
      if (owner.OnPlanned) owner.OnPlanned(job, codePage, bom, lineBreak);
    });
  }

  TConversionTask& owner_;  // only for the events, which run on the user-interface thread
  const TTaskContext& context_;
  const std::atomic<bool>& cancel_;
  TBatchPoster<TEvent> events_;
  std::string ensuredFolder_;
  bool ensuredFolderIsNew_ = false;
  std::unordered_set<std::string> madeFolders_;
  // How many jobs of the window, to be done by the pool or in their turn, read or write each path.
  std::unordered_map<std::string, size_t> ahead_;
  TTextConverterObj converter_;
  TConversionRun run_;  // uses the converter and the events, so it goes first
};

TConversionTask::TConversionTask(IUiDispatcher& dispatcher) : task_(dispatcher) {}

bool TConversionTask::Start(TRunPlan plan) {
  if (task_.Running()) return false;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  const bool started = task_.Start(
      [this, plan = std::move(plan), cancel](const TTaskContext& context) {
        bool stopped = true;
        try {
          TWorker worker(*this, context, *cancel);
          stopped = worker.Run(plan);
          worker.Post([this, stopped] { canceled_ = stopped; });
        } catch (const std::exception&) {
          // Only the events can throw here (no memory left to report them): the run ends, and
          // every file it did not report on is as it was or completely written.
          context.Post([this] { canceled_ = true; });
        }
      },
      [this] {
        // A local copy, since the handler may destroy the task.
        const auto finished = OnFinished;
        if (finished) finished(canceled_);
      });
  if (started) cancel_ = std::move(cancel);
  return started;
}

void TConversionTask::Cancel() {
  if (cancel_) cancel_->store(true, std::memory_order_relaxed);
}

}  // namespace kalvora
