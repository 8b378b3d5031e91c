// TKeyValueArrayObj: an ordered list of (key, value) string pairs. Keys compare by exact case;
// the order of insertion is kept, which the command line and the program object rely on.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvora {

class TKeyValueArrayObj {
 public:
  void Add(std::string_view key, std::string_view value);
  // Replaces the value of an existing key, adds the pair otherwise.
  void Set(std::string_view key, std::string_view value);
  [[nodiscard]] std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
  // -1 when the key is missing.
  [[nodiscard]] int IndexOfKey(std::string_view key) const;
  [[nodiscard]] int Count() const { return static_cast<int>(pairs_.size()); }
  [[nodiscard]] const std::string& KeyAt(int index) const { return pairs_[index].first; }
  [[nodiscard]] const std::string& ValueAt(int index) const { return pairs_[index].second; }
  void AppendAll(const TKeyValueArrayObj& other);
  void Clear() { pairs_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace kalvora
