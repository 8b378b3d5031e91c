// Expanding arbitrary patterns for arbitrary source paths: never crashes, always ends, and the
// target stays within the size limit of an expansion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/output/FileNameCreator.h"

namespace {

class TFixedClock final : public kalvora::IClock {
 public:
  kalvora::TLocalDateTime Now() const override { return {2024, 5, 7, 9, 5, 3}; }
};

// The next piece up to a NUL byte (the rest when there is none).
std::string_view NextPiece(std::string_view& rest) {
  const size_t end = rest.find('\0');
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const TFixedClock clock;
  kalvora::TFileNameCreatorObj creator(clock);
  creator.FileNumber = data[0];
  creator.FileCount = data[1] * 37;
  creator.ExtensionAlwaysLowerCase = (data[0] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  creator.SetFolderNew(NextPiece(rest));
  creator.SetNameNew(NextPiece(rest));
  creator.SetExtensionNew(NextPiece(rest));
  const std::string target = creator.BuildTargetPath(rest);
  // Each part is its pattern, a source part or an expansion of at most the limit (the extension
  // may grow a little when lower-cased).
  const size_t bound = 3 * (size + kalvora::TFileNameCreatorObj::kMaxExpandedSize) * 2 + 2;
  if (target.size() > bound) std::abort();
  return 0;
}
