/*
 * Builds the report sentences for lost characters. They use singular or plural, and say "left out"
 * or "replaced by "?"" as LeavesOutUnheld decides for the code page.
 */
#include "core/app/CharacterLoss.h"

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {

namespace {

std::string Characters(uint64_t count) {
  // 1 gives "1 character"; 0 gives "0 characters" and 3 gives "3 characters".
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

}  // namespace

std::string LossText(const TCharacterLoss& loss) {
  return Characters(loss.Count) + (LeavesOutUnheld(loss.CodePage) ? " left out (" : " replaced by \"?\" (") +
         GetCodePageIsoName(loss.CodePage) + (loss.Count == 1 ? " cannot hold it)" : " cannot hold them)");
}

std::string SkippedForLossText(const TCharacterLoss& loss) {
  return "left as it is: " + Characters(loss.Count) + " cannot be written in " +
         GetCodePageIsoName(loss.CodePage);
}

}  // namespace kalvora
