// Descriptors a run may hold open beyond the files it reads and writes (new files waiting for their
// turn, replaced files waiting to be let go): each such pool gets a share of the process's limit,
// so that the run never runs out of descriptors for its sources, whatever the limit.
#pragma once

#include <cstddef>

namespace kalvora {

// An eighth of the open-file limit, at most `most`, at least 1.
[[nodiscard]] size_t DescriptorShare(size_t most);

}  // namespace kalvora
