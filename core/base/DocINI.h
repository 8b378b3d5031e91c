// TDocINI: the program's INI document. An ordered list of sections (names compared by exact case,
// the same name may occur more than once; lookups find the first), each an ordered list of
// (key, value) pairs, plus the comment lines a loaded text had, so a loaded document can be written
// back with them. Files are UTF-8 without byte order mark with CR LF line ends.
//
// Values are stored escaped: "\r" and "\n" (two characters each) get a second backslash, then CR
// becomes "\r" and LF "\n"; reading reverses it. The format cannot hold a backslash that stands
// directly before a CR or LF (it reads back as the two characters "\r" or "\n"); every other value
// comes back exactly. What the program stores are names, numbers, flags and the texts of
// single-line fields, none of which holds a line break, so they never meet that case.
//
// TConfigSaver is the settings document; it keeps this format unchanged. A document is a value
// owned by whoever created it; not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/common/KeyValueArray.h"
#include "core/common/Types.h"

namespace kalvora {

class TDocINI {
 public:
  TDocINI() = default;
  // Creates the document and loads the file (an unreadable file leaves it empty).
  explicit TDocINI(const std::string& path);

  // Whether comment lines are read by FromText and written by ToText.
  bool KeepComments = true;

  // Adds the section at the end when missing; replaces the value of the first pair with the key,
  // else appends the pair. The value is stored escaped.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

  // The unescaped value, or the default when the section or the key is missing.
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const;
  // False and an empty value when not found.
  bool TryReadString(std::string_view section, std::string_view key, std::string& value) const;
  // "1" is true, "0" false; anything else or a missing key gives the default.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // Found when the key exists; the value is true only for "1".
  bool TryReadBool(std::string_view section, std::string_view key, bool& value) const;
  // Found only for an optional sign followed by decimal digits within the 32-bit range; otherwise
  // false and 0.
  bool TryReadInteger(std::string_view section, std::string_view key, int32_t& value) const;

  [[nodiscard]] bool SectionExists(std::string_view name) const;
  // With append a new section is added even when one of that name exists; otherwise the first
  // section of that name is used (or added). Its pairs are replaced by the list's pairs, whose
  // values are taken as stored (no escaping).
  void WriteSection(std::string_view name, const TKeyValueArrayObj& pairs, bool append);
  // Removes the first pair with the key; false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);

  // Rows of cells under the keys key|row|column (numbers from 0). Writing first removes every key
  // of the section that begins with key|. Reading stops at the first row without column 0 and,
  // within a row, at the first missing column; found when at least one row was read.
  void WriteStrArray2D(std::string_view section, std::string_view key, const TStrArray2D& rows);
  bool ReadStrArray2D(std::string_view section, std::string_view key, TStrArray2D& rows) const;

  // The document as file text: headers, pairs and (with KeepComments) the comment lines, each line
  // ended by CR LF; no blank lines.
  [[nodiscard]] std::string ToText() const;
  // Reads headers, pairs and comments from a text split at its detected line break. Into an empty
  // document every section read is appended; otherwise a section read replaces the pairs of the
  // first section of its name. Sections without pairs are not stored. Fails only for the empty
  // text, which leaves the document unchanged.
  bool FromText(std::string_view text);
  // Writes ToText atomically, creating missing folders. False when the file was not written; an
  // existing file is then untouched.
  [[nodiscard]] bool SaveToFile(const std::string& path) const;
  // Decodes the file as UTF-8 (a byte order mark is skipped) and passes it to FromText. A missing,
  // unreadable or empty file fails and leaves the document unchanged.
  bool LoadFromFile(const std::string& path);

  // Comment store: [0][0] is the text before the first section, [s + 1][0] the text after the
  // header of section s, [s + 1][k + 1] the text after its pair k; lines of a cell are joined by
  // CR LF. Rows and cells may be missing where there is no comment.
  [[nodiscard]] const TStrArray2D& Comments() const { return comments_; }

  // The stored form of a value and its inverse.
  [[nodiscard]] static std::string EscapeValue(std::string_view value);
  [[nodiscard]] static std::string UnescapeValue(std::string_view stored);

 private:
  using TPairs = std::vector<std::pair<std::string, std::string>>;
  struct TSection {
    std::string name;
    TPairs pairs;
  };
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  [[nodiscard]] const TSection* FindSection(std::string_view name) const;
  // The first section of that name, added at the end when missing.
  TSection& ProvideSection(std::string_view name);
  TSection& AddSection(std::string_view name);
  [[nodiscard]] const std::string* FindStored(std::string_view section, std::string_view key) const;
  // Replaces the pairs of the first section of that name (or of a new one with append) and returns
  // its index.
  size_t StoreSection(std::string_view name, TPairs&& pairs, bool append);
  // Removes the pairs for which drop(key) holds, keeping the comment cells in step with them.
  template <typename Pred>
  size_t RemovePairs(size_t sectionIndex, Pred drop);
  TStrArray& CommentRow(size_t row);

  std::vector<TSection> sections_;
  // Index of the first section of each name; sections are never removed, so it stays valid.
  std::unordered_map<std::string, size_t, TNameHash, std::equal_to<>> firstSection_;
  TStrArray2D comments_;
};

// The settings document of the settings storage.
class TConfigSaver : public TDocINI {
 public:
  using TDocINI::TDocINI;
};

}  // namespace kalvora
