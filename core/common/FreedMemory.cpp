/*
 * On glibc asks malloc_trim to return free heap memory; elsewhere ReturnFreedMemory does nothing.
 */
#include "core/common/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kalvora {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void TFreedMemoryRelease::Release() {
  if (counted_ < threshold_) return;
  counted_ = 0;
  ReturnFreedMemory();
}

}  // namespace kalvora
