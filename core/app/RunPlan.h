// The plan of a conversion run: made once, on the user-interface thread, from the file list, the
// storage options and the conversion request; then the run (ConversionRun.h) works on its own copy,
// so the list may be sorted, filtered or emptied meanwhile. Jobs are in list order; statuses go back
// to the list by item id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/CharacterLoss.h"
#include "core/common/Types.h"
#include "core/engine/ConversionOptions.h"

namespace kalvora {

struct TConversionJob {
  TItemId Item = kNoItem;
  std::string Source;
  std::string Target;  // empty when no target could be built: the job fails with status 5
  bool DeleteSource = false;
  bool OpenTarget = false;
  // The file is converted only when it is a text file; otherwise it is left alone and reported with
  // status 0 (not processed).
  bool TextFilesOnly = false;
  bool CreateTargetFolder = true;  // a missing target folder is created when the file gets to it
  // Set by the run: the target's folder was made by this run, so no file is there but one another
  // process put there meanwhile (which the save does not replace).
  bool TargetFolderIsNew = false;
  // Not empty: the job is refused before it begins, for this reason, with status 6; nothing is
  // written or deleted for it.
  std::string Refusal;
  // Set by the run on a failed job's status: the reason the system gave ("No space left on device").
  std::string Failure;
  // Set by the run on a job's status (and on a dry run's plan): the characters its target
  // encoding cannot hold, written as "?" or left out, or the reason it was skipped.
  TCharacterLoss Loss;
};

struct TRunPlan {
  TConversionOptions Options;
  std::vector<TConversionJob> Jobs;
  // Ask before an existing target other than the source is replaced (the window's run with its
  // progress dialog); otherwise existing targets are replaced.
  bool AskBeforeOverwrite = false;
  // Detect each file and report what would be done with it; nothing is written, no folder made.
  bool DryRun = false;
  TLossRule OnLoss = TLossRule::Write;
  // Files converted at once. Statuses, their order and every file's outcome are those of one
  // worker; a run that may ask about overwriting, or a dry run, uses one.
  size_t Workers = 1;
};

}  // namespace kalvora
