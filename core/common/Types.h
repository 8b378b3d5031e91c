// Shared value types of the whole program: the growable arrays that pass between subsystems,
// the per-file status codes and the small enumerations several components use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvora {

using TStrArray = std::vector<std::string>;
using TIntArray = std::vector<int32_t>;
using TInt64Array = std::vector<int64_t>;
using TStrArray2D = std::vector<TStrArray>;

// A file list item's identity: given once, in adding order, never reused while the program runs.
// Results of background work find their item by it, whatever was sorted or removed meanwhile.
using TItemId = uint64_t;
inline constexpr TItemId kNoItem = 0;

// Per-file status of a conversion run; 1 and 2 are success.
enum TFileStatus : int32_t {
  fsNew = 0,
  fsModified = 1,
  fsNotModified = 2,
  fsError = 3,
  fsSourceNotFound = 4,
  fsInvalidTargetName = 5,
  fsTargetExists = 6,
  fsLoadingFailed = 7,
  fsProcessingFailed = 8,
  fsSavingFailed = 9,
};

constexpr bool IsSuccessStatus(int32_t status) {
  return status == fsModified || status == fsNotModified;
}

enum class TSizeType { sizeTypeBestUnit, sizeTypeByte, sizeTypeKB, sizeTypeMB, sizeTypeGB, sizeTypeTB };

enum class TAlwaysNeverAskOption { anaOptAlways, anaOptNever, anaOptAsk };

}  // namespace kalvora
