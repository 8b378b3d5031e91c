// Reading arbitrary bytes as a settings text: never crashes, keeps every pair that a plain reading
// of the lines finds (the first value of each key in the first stored section of each name), and
// what it writes reads back to the same text, with and without comments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/DocINI.h"
#include "core/common/TextSplit.h"
#include "core/engine/LineBreaks.h"

namespace {

using kalvora::TDocINI;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Section name -> key -> stored value, first occurrences only.
std::map<std::string, std::map<std::string, std::string>> PlainReading(std::string_view text) {
  std::map<std::string, std::map<std::string, std::string>> first;
  bool inSection = false;
  std::string name;
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto finish = [&] {
    if (inSection && !pairs.empty() && !first.contains(name)) {
      auto& keys = first[name];
      for (auto& [k, v] : pairs) keys.emplace(k, v);
    }
    pairs.clear();
  };
  kalvora::ForEachSplitPiece(
      text, kalvora::GetLineBreakChars(kalvora::DetectLineBreak(text)), [&](std::string_view line) {
        if (line.size() < 2) return;
        const std::string_view t = Trim(line);
        if (t.size() > 2 && t.front() == '[' && t.find(']') == t.size() - 1) {
          finish();
          inSection = true;
          name = t.substr(1, t.size() - 2);
          return;
        }
        const size_t eq = line.find('=');
        if (inSection && eq != std::string_view::npos && eq > 0 && line.front() != '#') {
          pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
      });
  finish();
  return first;
}

void Check(std::string_view text, bool keepComments,
           const std::map<std::string, std::map<std::string, std::string>>& expected) {
  TDocINI doc;
  doc.KeepComments = keepComments;
  if (doc.FromText(text) == text.empty()) std::abort();
  for (const auto& [section, keys] : expected) {
    for (const auto& [key, stored] : keys) {
      std::string value;
      if (!doc.TryReadString(section, key, value) || value != TDocINI::UnescapeValue(stored)) std::abort();
    }
  }
  const std::string once = doc.ToText();
  TDocINI again;
  again.KeepComments = keepComments;
  again.FromText(once);
  if (again.ToText() != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto expected = PlainReading(text);
  Check(text, true, expected);
  Check(text, false, expected);
  return 0;
}
