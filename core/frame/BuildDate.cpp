/*
 * Hands out the KALVORA_BUILD_DATE text the build defines.
 */
#include "core/frame/BuildDate.h"

namespace kalvora {

std::string ProgramBuildDate() {
  return KALVORA_BUILD_DATE;
}

}  // namespace kalvora
