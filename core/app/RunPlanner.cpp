/*
 * Copies the request's run-wide settings into a plan, then walks the list in index order and makes
 * one job per item, or per selected item, with its source, its target from the storage options and
 * its per-job flags. Collisions are marked only after every job exists.
 */
#include "core/app/RunPlanner.h"

#include <utility>

#include "core/app/TargetCollisions.h"

namespace kalvora {

std::string TargetPathOf(const TFileList& list, TSaveSettingsContainer& storage, int32_t index) {
  if (!list.IsValidIndex(index)) return {};
  // File numbers are one-based: index 0 is file 1 of GetCount().
  storage.FileInfoFileNumber = index + 1;
  storage.FileInfoFileCount = list.GetCount();
  std::string target;
  if (!storage.GetTargetFilePath(list.GetFileName(index), target, false)) target.clear();
  return target;
}

TRunPlan MakeRunPlan(const TFileList& list, TSaveSettingsContainer& storage, TPlanRequest request) {
  TRunPlan plan;
  plan.Options = request.Options;
  plan.AskBeforeOverwrite = request.AskBeforeOverwrite;
  plan.DryRun = request.DryRun;
  plan.OnLoss = request.OnLoss;
  plan.Workers = request.Workers;
  const int32_t count = list.GetCount();
  plan.Jobs.reserve(request.OnlySelected ? request.Selected.size() : static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const TItemId id = list.IdOfIndex(i);
    if (request.OnlySelected && !request.Selected.contains(id)) continue;
    TConversionJob& job = plan.Jobs.emplace_back();
    job.Item = id;
    job.Source = list.GetFileName(i);
    job.Target = TargetPathOf(list, storage, i);
    job.CreateTargetFolder = storage.CreateFolderIfNotExists;
    // Only a target that exists and differs from the source lets the source be deleted, so a file
    // converted in place is never deleted.
    job.DeleteSource = storage.OptDeleteOriginalFile() && !job.Target.empty() && job.Target != job.Source;
    job.OpenTarget = storage.OptOpenFileAfterCreating();
    // Counted by list index even when only selected items get jobs: with 3, items at index 3 and
    // later are marked; -1 marks none.
    job.TextFilesOnly = request.TextFilesOnlyFrom >= 0 && i >= request.TextFilesOnlyFrom;
  }
  // Needs the finished job list, since each job is checked against every other job's source and
  // target.
  MarkTargetCollisions(plan.Jobs);
  return plan;
}

}  // namespace kalvora
