// The two filters a folder search applies to the files it finds: TFileExtensionFilterObj tests an
// extension against a list, TFileNameFilterObj tests a file name against a text or a regular
// expression (PCRE2, UTF mode). The file list owns one of each and copies them into every finder.
// The published members (AllowAllExtensions, the group captions, AllowAllNames, FilterStr,
// FilterStrIsRegex, FilterStrMatchCase) may be written directly; such a write changes that member
// alone, and the operations (SetLists, SetFilter, Reset, CopyFrom ...) bring everything in step.
// An object is used by one thread at a time: Matches reuses buffers kept in the object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/common/TextRules.h"
#include "core/common/Types.h"

namespace kalvora {

// Full Unicode upper case of UTF-8 text ("stra\xc3\x9f" gives "STRASSE"); bytes that are not valid
// UTF-8 are copied unchanged. Replaces out, which must not be text's own storage.
void UpperCaseUtf8(std::string_view text, std::string& out);
std::string UpperCaseUtf8(std::string_view text);

class TFileExtensionFilterObj {
 public:
  explicit TFileExtensionFilterObj(std::string_view currentText = {}, std::string_view generalText = {});

  // True while both lists are empty: every extension passes.
  bool AllowAllExtensions = true;
  std::string StrAllFiles = "All Files";
  std::string StrDocuments = "Documents";
  std::string StrFiles = "Files";
  std::string StrFonts = "Fonts";
  std::string StrImages = "Images";
  std::string StrTextFiles = "Text Files";

  // Sets the six group captions from the text table in the current language.
  void ReCaption();

  [[nodiscard]] bool ContainsGeneralAllowedExtensions() const { return !general_.empty(); }
  // Upper case, without dots and asterisks, in the order given; duplicates kept.
  [[nodiscard]] const TStrArray& CurrentExtensions() const { return current_; }
  [[nodiscard]] const TStrArray& GeneralExtensions() const { return general_; }
  [[nodiscard]] const std::string& InitialCurrentText() const { return initialCurrentText_; }
  [[nodiscard]] const std::string& InitialGeneralText() const { return initialGeneralText_; }

  // A filter text is split at every "," and ";"; each piece is trimmed of characters below code 33,
  // upper-cased and stripped of "." and "*"; empty pieces are skipped. While the general list is
  // not empty, only its members enter the current list.
  void SetLists(std::string_view currentText, std::string_view generalText);
  void SetCurrentExtensions(std::string_view text);
  // Splits text at separator and adds each piece as SetCurrentExtensions would.
  void AddCurrentExtensions(std::string_view text, std::string_view separator, bool clearFirst);
  void Reset();
  void CopyFrom(const TFileExtensionFilterObj& other);

  [[nodiscard]] std::string CurrentText(std::string_view separator) const;
  [[nodiscard]] std::string GeneralText(std::string_view separator) const;
  // extension: upper case, without dot. generalOnly tests the general list alone.
  [[nodiscard]] bool Matches(std::string_view extension, bool generalOnly) const;
  // "All Files|*.*" while every extension passes, else empty.
  [[nodiscard]] std::string DialogFilterText() const;

 private:
  struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using TExtensionSet = std::unordered_set<std::string, TransparentHash, std::equal_to<>>;

  void AddNormalised(std::string_view text, TStrArray& list, bool onlyGeneral) const;
  void Rebuild();

  TStrArray current_;
  TStrArray general_;
  TExtensionSet currentSet_;
  TExtensionSet generalSet_;
  std::string initialCurrentText_;
  std::string initialGeneralText_;
};

class TFileNameFilterObj {
 public:
  explicit TFileNameFilterObj(std::string_view text = {}, bool isRegex = false, bool matchCase = true);
  ~TFileNameFilterObj();
  TFileNameFilterObj(const TFileNameFilterObj&) = delete;
  TFileNameFilterObj& operator=(const TFileNameFilterObj&) = delete;

  // True when no text is set: every name passes.
  bool AllowAllNames = true;
  std::string FilterStr;
  bool FilterStrIsRegex = false;
  bool FilterStrMatchCase = true;

  [[nodiscard]] const std::string& FilterStrUpper() const { return filterStrUpper_; }
  [[nodiscard]] const std::string& InitialFilterStr() const { return initialFilterStr_; }
  [[nodiscard]] bool InitialFilterStrIsRegex() const { return initialFilterStrIsRegex_; }
  // True while a compiled expression is held (regular-expression mode with a text that compiled).
  [[nodiscard]] bool HasCompiledExpression() const { return regex_ != nullptr; }

  // An empty text accepts every name. A regular expression that does not compile silently turns
  // the filter into a substring test of the text.
  void SetFilter(std::string_view text, bool isRegex, bool matchCase);
  // The initial text and expression flag; FilterStrMatchCase stays.
  void Reset();
  void CopyFrom(const TFileNameFilterObj& other);

  // Tests the name of path without folder and extension. As a substring: FilterStr occurs in it
  // (with match case), else FilterStrUpper occurs in its upper case. As an expression: the first
  // match found covers the whole name. A name that is not valid UTF-8 is matched against the
  // expression with each stray byte read as the character of the same value (U+0080 to U+00FF);
  // a match that runs out of its step budget counts as no match.
  [[nodiscard]] bool Matches(std::string_view path) const;

 private:
  struct Regex;
  bool SubstringMatches(std::string_view name) const;
  bool RegexMatches(std::string_view name) const;

  std::string filterStrUpper_;
  std::string initialFilterStr_;
  bool initialFilterStrIsRegex_ = false;
  std::unique_ptr<Regex> regex_;
  mutable std::string upperName_;  // reused by Matches
  mutable std::string validName_;
};

}  // namespace kalvora
