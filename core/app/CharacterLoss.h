// Characters of a file that its target encoding cannot hold, and how a run tells the user of them.
// Only a single-byte code page loses characters; each becomes "?" or is left out, as that code
// page's rule says (LeavesOutUnheld).
#pragma once

#include <cstdint>
#include <string>

namespace kalvora {

struct TCharacterLoss {
  uint64_t Count = 0;
  uint32_t CodePage = 0;  // the encoding that could not hold them
};

// What a run in which characters may be lost does with such a file.
enum class TLossRule {
  Write,  // write it with its characters replaced or left out, and tell so
  Skip,   // leave it as it is: nothing written, its source not deleted; it counts as failed
};

// "3 characters replaced by "?" (US-ASCII cannot hold them)", "1 character left out (WIN-1251
// cannot hold it)".
std::string LossText(const TCharacterLoss& loss);
// Why a file was skipped: "left as it is: 3 characters cannot be written in US-ASCII".
std::string SkippedForLossText(const TCharacterLoss& loss);

}  // namespace kalvora
