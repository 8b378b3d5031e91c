// Targets two jobs of one run would share. A job whose target is the source of another job of the
// run, or the target of an earlier job, is refused before it begins: it would overwrite a file the
// run reads or writes itself. Paths are compared as the files they name: two spellings of one
// existing file, or of one new name in one folder, are the same target. The plan marks its jobs
// with it; the target-path column of the window can mark its rows the same way.
#pragma once

#include <span>
#include <string>

#include "core/app/RunPlan.h"

namespace kalvora {

inline constexpr std::string_view kTargetIsAnotherSource = "target is another source of this run";
inline constexpr std::string_view kTargetOfAnotherFile = "target of another file of this run";

// Sets the Refusal of every job that collides, in job order; other jobs are left as they are.
void MarkTargetCollisions(std::span<TConversionJob> jobs);

}  // namespace kalvora
