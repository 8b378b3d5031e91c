/*
 * Pairs live in one vector searched linearly. Add and AppendAll never check for duplicates, so
 * lookups by key see only the first pair with that key.
 */
#include "core/common/KeyValueArray.h"

namespace kalvora {

void TKeyValueArrayObj::Add(std::string_view key, std::string_view value) {
  pairs_.emplace_back(std::string(key), std::string(value));
}

void TKeyValueArrayObj::Set(std::string_view key, std::string_view value) {
  // Changes only the first matching pair; later duplicates keep their values.
  const int index = IndexOfKey(key);
  if (index < 0)
    Add(key, value);
  else
    pairs_[index].second.assign(value);
}

std::string TKeyValueArrayObj::Get(std::string_view key, std::string_view defaultValue) const {
  const int index = IndexOfKey(key);
  // A copy, valid after later changes.
  return std::string(index < 0 ? defaultValue : std::string_view(pairs_[index].second));
}

int TKeyValueArrayObj::IndexOfKey(std::string_view key) const {
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].first == key) return static_cast<int>(i);
  return -1;
}

void TKeyValueArrayObj::AppendAll(const TKeyValueArrayObj& other) {
  pairs_.insert(pairs_.end(), other.pairs_.begin(), other.pairs_.end());
}

}  // namespace kalvora
