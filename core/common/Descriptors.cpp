/*
 * Reads the process's open-file soft limit once and hands out an eighth of it.
 */
#include "core/common/Descriptors.h"

#include <sys/resource.h>

#include <algorithm>

namespace kalvora {

size_t DescriptorShare(size_t most) {
  static const size_t limit = [] {
    rlimit files{};
    // A limit that cannot be read or is unlimited counts as 1024, which gives shares of 128.
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return size_t{1024};
    return static_cast<size_t>(files.rlim_cur);
  }();
  return std::clamp<size_t>(limit / 8, 1, most);
}

}  // namespace kalvora
