/*
 * Holds an INI document in memory as ordered sections of ordered key/value pairs, with a parallel
 * table of comments: row 0 is the text before the first section, row s + 1 belongs to section s,
 * its cell 0 follows the header and cell k + 1 follows pair k. Values are kept escaped, CR, LF and
 * a backslash before r or n, and readers unescape them. firstSection_ maps a name to the first
 * section of that name, which every lookup and write uses. FromText parses text into this form and
 * ToText writes it back with CRLF breaks.
 */
#include "core/base/DocINI.h"

#include <charconv>
#include <cstring>

#include "core/common/SafeSave.h"
#include "core/common/TextRules.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {
namespace {

constexpr char kCommentChar = '#';
constexpr std::string_view kCRLF = "\r\n";

void AppendCommentLine(std::string& cell, std::string_view line) {
  // Lines in one cell are joined by CRLF, so ToText writes them back as separate lines.
  if (!cell.empty()) cell += kCRLF;
  cell += line;
}

// One reading step: "\\" + letter gives "\" + letter, "\" + letter gives the control character.
// Scanning left to right gives the same as splitting at "\\" + letter and replacing in the pieces.
std::string UnescapeStep(std::string_view s, char letter, char control) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const void* hit = std::memchr(s.data() + i, '\\', s.size() - i);
    const size_t bs = hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : s.size();
    out.append(s, i, bs - i);
    i = bs;
    if (i == s.size()) break;
    // For letter r the stored \\r gives the two characters \r and \r gives a carriage return; a
    // backslash before anything else is kept as it is.
    if (i + 2 < s.size() && s[i + 1] == '\\' && s[i + 2] == letter) {
      out += '\\';
      out += letter;
      i += 3;
    } else if (i + 1 < s.size() && s[i + 1] == letter) {
      out += control;
      i += 2;
    } else {
      out += '\\';
      ++i;
    }
  }
  return out;
}

}  // namespace

TDocINI::TDocINI(const std::string& path) {
  // A missing or unreadable file leaves the document empty; the result is not reported.
  LoadFromFile(path);
}

std::string TDocINI::EscapeValue(std::string_view value) {
  if (value.find_first_of("\r\n\\") == std::string_view::npos) return std::string(value);
  // One pass does what the four replacements in turn do: a backslash before r or n gets a
  // second one, then CR and LF become "\r" and "\n".
  std::string out;
  out.reserve(value.size() + 8);
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      // Example: the text a\nb, a real backslash and n, is stored as a\\nb, while a real LF is
      // stored as \n, so reading can tell them apart.
      if (c == '\\' && i + 1 < value.size() && (value[i + 1] == 'r' || value[i + 1] == 'n')) out += '\\';
      out += c;
    }
  }
  return out;
}

std::string TDocINI::UnescapeValue(std::string_view stored) {
  if (stored.find('\\') == std::string_view::npos) return std::string(stored);
  // Each step passes the other letter's escapes through unchanged, so r is undone first and n
  // second.
  return UnescapeStep(UnescapeStep(stored, 'r', '\r'), 'n', '\n');
}

const TDocINI::TSection* TDocINI::FindSection(std::string_view name) const {
  const auto it = firstSection_.find(name);
  return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

TDocINI::TSection& TDocINI::AddSection(std::string_view name) {
  // Appends even when the name exists; only the first section of a name is indexed, later ones are
  // reachable only by their index.
  if (firstSection_.find(name) == firstSection_.end()) {
    firstSection_.emplace(std::string(name), sections_.size());
  }
  return sections_.emplace_back(TSection{std::string(name), {}});
}

TDocINI::TSection& TDocINI::ProvideSection(std::string_view name) {
  const auto it = firstSection_.find(name);
  return it == firstSection_.end() ? AddSection(name) : sections_[it->second];
}

const std::string* TDocINI::FindStored(std::string_view section, std::string_view key) const {
  const TSection* sec = FindSection(section);
  if (!sec) return nullptr;
  // The first pair with the key wins; loaded text may hold the same key twice.
  for (const auto& [k, v] : sec->pairs) {
    if (k == key) return &v;
  }
  return nullptr;
}

size_t TDocINI::StoreSection(std::string_view name, TPairs&& pairs, bool append) {
  TSection& sec = append ? AddSection(name) : ProvideSection(name);
  sec.pairs = std::move(pairs);
  // The section's index, found from its address in sections_.
  return static_cast<size_t>(&sec - sections_.data());
}

template <typename Pred>
size_t TDocINI::RemovePairs(size_t sectionIndex, Pred drop) {
  TPairs& pairs = sections_[sectionIndex].pairs;
  // The comment row of section s is comments_[s + 1], which may not exist yet.
  TStrArray* row = sectionIndex + 1 < comments_.size() ? &comments_[sectionIndex + 1] : nullptr;
  size_t kept = 0;
  for (size_t r = 0; r < pairs.size(); ++r) {
    if (drop(pairs[r].first)) continue;
    if (kept != r) {
      pairs[kept] = std::move(pairs[r]);
      // Comment cell k + 1 follows pair k, so it moves with its pair.
      if (row && kept + 1 < row->size()) {
        (*row)[kept + 1] = r + 1 < row->size() ? std::move((*row)[r + 1]) : std::string();
      }
    }
    ++kept;
  }
  const size_t removed = pairs.size() - kept;
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end());
  // Cells past the kept pairs go; cell 0, after the header, stays.
  if (row && row->size() > kept + 1) row->resize(kept + 1);
  return removed;
}

TStrArray& TDocINI::CommentRow(size_t row) {
  if (comments_.size() <= row) comments_.resize(row + 1);
  return comments_[row];
}

void TDocINI::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  TSection& sec = ProvideSection(section);
  // An existing key keeps its place and its comment cell; a new key is appended.
  for (auto& [k, v] : sec.pairs) {
    if (k == key) {
      v = EscapeValue(value);
      return;
    }
  }
  sec.pairs.emplace_back(std::string(key), EscapeValue(value));
}

void TDocINI::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TDocINI::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

std::string TDocINI::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const std::string* stored = FindStored(section, key);
  return stored ? UnescapeValue(*stored) : std::string(defaultValue);
}

bool TDocINI::TryReadString(std::string_view section, std::string_view key, std::string& value) const {
  const std::string* stored = FindStored(section, key);
  value = stored ? UnescapeValue(*stored) : std::string();
  return stored != nullptr;
}

bool TDocINI::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  const std::string* stored = FindStored(section, key);
  // Only exactly "1" or "0" counts; "true" or "2" gives the default.
  if (stored && *stored == "1") return true;
  if (stored && *stored == "0") return false;
  return defaultValue;
}

bool TDocINI::TryReadBool(std::string_view section, std::string_view key, bool& value) const {
  const std::string* stored = FindStored(section, key);
  value = stored && *stored == "1";
  return stored != nullptr;
}

bool TDocINI::TryReadInteger(std::string_view section, std::string_view key, int32_t& value) const {
  value = 0;
  const std::string* stored = FindStored(section, key);
  if (!stored) return false;
  std::string_view s = *stored;
  // from_chars takes no "+", and must not see a second sign after one.
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  const size_t first = !plus && !s.empty() && s.front() == '-' ? 1 : 0;
  if (s.size() == first || s.find_first_not_of("0123456789", first) != std::string_view::npos) return false;
  int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = parsed;
  return true;
}

bool TDocINI::SectionExists(std::string_view name) const {
  return FindSection(name) != nullptr;
}

void TDocINI::WriteSection(std::string_view name, const TKeyValueArrayObj& pairs, bool append) {
  TPairs copy;
  copy.reserve(static_cast<size_t>(pairs.Count()));
  for (int i = 0; i < pairs.Count(); ++i) copy.emplace_back(pairs.KeyAt(i), pairs.ValueAt(i));
  StoreSection(name, std::move(copy), append);
}

bool TDocINI::DeleteKey(std::string_view section, std::string_view key) {
  const TSection* sec = FindSection(section);
  if (!sec) return false;
  // True only when at least one pair was removed.
  return RemovePairs(static_cast<size_t>(sec - sections_.data()),
                     [key](const std::string& k) { return k == key; }) > 0;
}

void TDocINI::WriteStrArray2D(std::string_view section, std::string_view key, const TStrArray2D& rows) {
  // Each cell is a pair named key|row|column, e.g. grid|1|2. All old cells are removed first, so a
  // smaller array leaves no stale cells behind.
  const std::string prefix = std::string(key) + '|';
  if (const TSection* sec = FindSection(section)) {
    RemovePairs(static_cast<size_t>(sec - sections_.data()),
                [&prefix](const std::string& k) { return k.starts_with(prefix); });
  }
  TSection* sec = nullptr;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // The section is made only for a first cell, so writing an empty array creates none.
      if (!sec) sec = &ProvideSection(section);
      // Every key|... pair was removed above, so appending is what writing each cell would do.
      sec->pairs.emplace_back(prefix + std::to_string(r) + '|' + std::to_string(c), EscapeValue(rows[r][c]));
    }
  }
}

bool TDocINI::ReadStrArray2D(std::string_view section, std::string_view key, TStrArray2D& rows) const {
  rows.clear();
  const TSection* sec = FindSection(section);
  if (!sec) return false;
  std::string name = std::string(key) + '|';
  const size_t prefixSize = name.size();
  // One look-up table for the whole array instead of a linear search per cell.
  std::unordered_map<std::string_view, const std::string*> cells;
  for (const auto& [k, v] : sec->pairs) {
    if (k.size() > prefixSize && k.compare(0, prefixSize, name) == 0) cells.emplace(k, &v);
  }
  // Rows are read from 0 until one has no cell 0, each up to its first missing column; an empty
  // row, which writes no cell, ends the array on reading.
  for (size_t r = 0;; ++r) {
    TStrArray row;
    for (size_t c = 0;; ++c) {
      name.resize(prefixSize);
      name += std::to_string(r);
      name += '|';
      name += std::to_string(c);
      const auto it = cells.find(name);
      if (it == cells.end()) break;
      row.push_back(UnescapeValue(*it->second));
    }
    if (row.empty()) break;
    rows.push_back(std::move(row));
  }
  // False also when the section exists but holds no cell of this key.
  return !rows.empty();
}

std::string TDocINI::ToText() const {
  const bool withComments = KeepComments && !comments_.empty();
  const auto comment = [&](size_t row, size_t cell) -> std::string_view {
    if (!withComments || row >= comments_.size() || cell >= comments_[row].size()) return {};
    return comments_[row][cell];
  };
  const auto appendLine = [](std::string& out, std::string_view line) {
    if (line.empty()) return;
    out += line;
    out += kCRLF;
  };

  // Only a reserve: a header is name plus "[", "]" and CRLF, a pair adds "=" and CRLF, each
  // comment its CRLF.
  size_t size = comment(0, 0).size() + 2;
  for (size_t s = 0; s < sections_.size(); ++s) {
    size += sections_[s].name.size() + 4 + comment(s + 1, 0).size() + 2;
    for (size_t k = 0; k < sections_[s].pairs.size(); ++k) {
      size += sections_[s].pairs[k].first.size() + sections_[s].pairs[k].second.size() + 3 +
              comment(s + 1, k + 1).size() + 2;
    }
  }
  std::string out;
  out.reserve(size);
  appendLine(out, comment(0, 0));
  for (size_t s = 0; s < sections_.size(); ++s) {
    out += '[';
    out += sections_[s].name;
    out += ']';
    out += kCRLF;
    appendLine(out, comment(s + 1, 0));
    for (size_t k = 0; k < sections_[s].pairs.size(); ++k) {
      out += sections_[s].pairs[k].first;
      out += '=';
      out += sections_[s].pairs[k].second;
      out += kCRLF;
      appendLine(out, comment(s + 1, k + 1));
    }
  }
  return out;
}

bool TDocINI::FromText(std::string_view text) {
  if (text.empty()) return false;
  // Loading into an empty document keeps duplicate sections as read; into a filled one each
  // section replaces the pairs of the first section of its name.
  const bool append = sections_.empty();

  bool inSection = false;
  std::string name;
  TPairs pairs;
  TStrArray sectionComments;  // [0] after the header, [k + 1] after pair k
  std::string leadingComment;
  // The comment cell of the last header or pair stored; comments of a section that is not stored
  // (it has no pairs) go there, so they are not lost.
  size_t lastRow = 0;
  size_t lastCell = 0;

  // Runs at every header and once at the end, storing what was read since the last header.
  const auto finishSection = [&] {
    if (!inSection) {
      if (!leadingComment.empty()) CommentRow(0).assign(1, std::move(leadingComment));
      return;
    }
    // A section with no pairs is not stored; its comment goes to the last stored header or pair,
    // so it is not lost.
    if (pairs.empty()) {
      if (sectionComments.empty() || sectionComments[0].empty()) return;
      TStrArray& row = CommentRow(lastRow);
      if (row.size() <= lastCell) row.resize(lastCell + 1);
      AppendCommentLine(row[lastCell], sectionComments[0]);
      sectionComments.clear();
      return;
    }
    const size_t count = pairs.size();
    const size_t index = StoreSection(name, std::move(pairs), append);
    pairs.clear();
    // A row that exists for this index is replaced even by nothing, so old comment cells never sit
    // beside the new pairs.
    if (!sectionComments.empty() || index + 1 < comments_.size()) {
      CommentRow(index + 1) = std::move(sectionComments);
      sectionComments.clear();
    }
    lastRow = index + 1;
    lastCell = count;
  };

  const std::string_view lineBreak = GetLineBreakChars(DetectLineBreak(text));
  ForEachSplitPiece(text, lineBreak, [&](std::string_view line) {
    // Lines of under two characters are skipped, including a one-character comment.
    if (line.size() < 2) return;
    const std::string_view trimmed = TrimControls(line);
    // A header is at least three characters whose first ] is the last one: [a] names a, while []
    // and [a]b] are no headers.
    if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.find(']') == trimmed.size() - 1) {
      finishSection();
      inSection = true;
      name.assign(trimmed.substr(1, trimmed.size() - 2));
      return;
    }
    const size_t eq = line.find('=');
    // A pair needs a section, a non-empty key and no leading #; key and value are kept untrimmed,
    // the value still escaped.
    if (inSection && eq != std::string_view::npos && eq > 0 && line.front() != kCommentChar) {
      pairs.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
      return;
    }
    if (!KeepComments || trimmed.empty()) return;
    if (!inSection) {
      AppendCommentLine(leadingComment, line);
      return;
    }
    // The comment follows the latest pair read: after two pairs it goes to cell 2, which ToText
    // writes after pair 1.
    if (sectionComments.size() <= pairs.size()) sectionComments.resize(pairs.size() + 1);
    AppendCommentLine(sectionComments[pairs.size()], line);
  });
  finishSection();
  return true;
}

bool TDocINI::SaveToFile(const std::string& path) const {
  // UTF-8 without byte order mark is the text itself.
  return SaveBytesToFile(path, ToText()) == TSaveResult::Ok;
}

bool TDocINI::LoadFromFile(const std::string& path) {
  TFileAccess access = TFileAccess::Missing;
  const std::string text = LoadTextFromFile(path, cpUTF8, access);
  // A missing or unreadable file leaves the document as it was; FromText refuses empty text too.
  if (access != TFileAccess::Ok) return false;
  return FromText(text);
}

}  // namespace kalvora
