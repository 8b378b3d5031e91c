/*
 * Keeps the set of item ids whose targets collide, computed on a background task. StartCheck
 * copies the ids, file names and storage options on the user-interface thread; the task builds
 * each target path and marks collisions; the completion callback takes the result and calls
 * OnResult only when the set changed. A Renew during a running check only sets renewAgain_, so
 * however many arrive, one more check follows.
 */
#include "core/app/TargetCollisionWatch.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/TargetCollisions.h"

namespace kalvora {

TTargetCollisionWatch::TTargetCollisionWatch(IUiDispatcher& dispatcher, const TFileList& list,
                                             const TSaveSettingsContainer& storage)
    : list_(list), storage_(storage), task_(dispatcher) {}

void TTargetCollisionWatch::Renew() {
  if (task_.Running()) {
    renewAgain_ = true;
    return;
  }
  StartCheck();
}

void TTargetCollisionWatch::StartCheck() {
  renewAgain_ = false;
  // renewAgain_ is already cleared here, so a search drops pending renews; the owner's Renew after
  // the search starts the check.
  if (list_.IsSearching()) return;
  // Overwriting makes every target its own source: nothing can collide.
  if (!storage_.NewFileOptionsEnabled() || list_.GetCount() < 2) {
    if (!colliding_.empty()) {
      colliding_.clear();
      if (OnResult) OnResult();
    }
    return;
  }
  // The user-interface thread copies only what the check needs; the jobs are built and freed on
  // the check's thread, which keeps a 100,000-row list's hand-over short.
  auto sources = std::make_shared<std::vector<std::pair<TItemId, std::string>>>();
  sources->reserve(static_cast<size_t>(list_.GetCount()));
  for (int32_t i = 0; i < list_.GetCount(); ++i)
    sources->emplace_back(list_.IdOfIndex(i), list_.GetFileName(i));
  auto storage = std::make_shared<TSaveSettingsContainer>(storage_);
  // The copy's callbacks are cleared so that the task, on another thread, cannot reach the owner's
  // handlers through it.
  storage->OnChange = nullptr;
  storage->OnDisplayChange = nullptr;
  auto found = std::make_shared<std::unordered_set<TItemId>>();
  task_.Start(
      [sources, storage, found](const TTaskContext& context) {
        std::vector<TConversionJob> jobs(sources->size());
        storage->FileInfoFileCount = static_cast<int32_t>(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
          // Stop is looked at once per 1024 items (i & 1023 is 0 at 0, 1024, 2048, ...), which
          // keeps the check cheap and a stop prompt.
          if ((i & 1023) == 0 && context.StopRequested()) return;
          TConversionJob& job = jobs[i];
          job.Item = (*sources)[i].first;
          job.Source = std::move((*sources)[i].second);
          storage->FileInfoFileNumber = static_cast<int32_t>(i + 1);
          if (!storage->GetTargetFilePath(job.Source, job.Target, false)) job.Target.clear();
        }
        // Swapping with an empty vector frees the now moved-out names before marking, which
        // clear() alone would not.
        std::vector<std::pair<TItemId, std::string>>().swap(*sources);
        MarkTargetCollisions(jobs);
        for (const TConversionJob& job : jobs)
          if (!job.Refusal.empty()) found->insert(job.Item);
      },
      [this, found] {
        // Changes arrived while this check ran, so its result is stale: it is dropped and a fresh
        // check starts.
        if (renewAgain_) return StartCheck();
        // An unchanged result calls no OnResult, so the column is redrawn only when some row's
        // state differs.
        if (*found == colliding_) return;
        colliding_ = std::move(*found);
        if (OnResult) OnResult();
      });
}

}  // namespace kalvora
