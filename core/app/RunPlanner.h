// Makes the plan of a conversion run from the file list and the storage options: one job per
// item in list order (or per selected item), each with its target path; jobs whose targets collide
// are refused (TargetCollisions.h). Target folders are not
// created here; the run creates each when it gets to its file. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "core/app/RunPlan.h"
#include "core/filelist/FileList.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

struct TPlanRequest {
  TConversionOptions Options;
  bool OnlySelected = false;
  std::unordered_set<TItemId> Selected;  // read only with OnlySelected
  bool AskBeforeOverwrite = false;
  bool DryRun = false;
  TLossRule OnLoss = TLossRule::Write;
  // Items from this index on are converted only when they are text files (-1: none): the batch
  // leaves that test to the run, which reads each file anyway.
  int32_t TextFilesOnlyFrom = -1;
  size_t Workers = 1;
};

TRunPlan MakeRunPlan(const TFileList& list, TSaveSettingsContainer& storage, TPlanRequest request);

// The target-path column of one item: the path, or empty when none can be made. Numbers count the
// item's position in the list, as a run over the whole list would.
std::string TargetPathOf(const TFileList& list, TSaveSettingsContainer& storage, int32_t index);

}  // namespace kalvora
