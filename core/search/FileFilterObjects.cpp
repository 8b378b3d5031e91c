/*
 * Normalises and tests file extensions and file names for a folder search. UpperCaseUtf8
 * upper-cases ASCII eight bytes at a time and hands any other text to ICU's root case map, so that
 * caseless tests compare upper case with upper case. The extension filter parses separated lists
 * into ordered arrays and hash sets, rebuilt after every change, and answers Matches with a set
 * lookup. The name filter keeps its text, that text's upper case and, in regular-expression mode,
 * a PCRE2 program, and tests the part of a path after its last '/' against one of them.
 */
#include "core/search/FileFilterObjects.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <cstring>

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/TextSplit.h"

namespace kalvora {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;
// Spreads byte over all eight bytes of a word, e.g. Repeat(0x05) is 0x0505050505050505.
constexpr uint64_t Repeat(uint8_t byte) {
  return 0x0101010101010101ULL * byte;
}

// Upper-cases ASCII bytes into out[0, n) and returns false at the first byte that is not ASCII.
bool UpperCaseAscii(std::string_view text, char* out) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // A byte of 0x80 or more ends the fast path; out keeps what was written so far and the caller
    // writes it again.
    if (word & kHighBits) return false;
    // A byte gets its high bit from the first sum when it is >= 'a' and from the second when it is
    // > 'z'; bytes below 0x80 cannot carry into their neighbours.
    const uint64_t lower = (word + Repeat(0x80 - 'a')) & ~(word + Repeat(0x80 - 'z' - 1)) & kHighBits;
    // Moving each flagged high bit down two places gives 0x20, the case bit: 'a' (0x61) plus 0x1F
    // is 0x80, flagged, plus 0x05 is 0x66, unflagged, so 0x61 ^ 0x20 gives 'A'; '{' (0x7B) plus
    // 0x05 is 0x80 and is left alone.
    word ^= lower >> 2;
    std::memcpy(out + i, &word, 8);
  }
  // The last text.size() % 8 bytes, e.g. 3 of an 11-byte name, are done one at a time.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return true;
}

const UCaseMap* RootCaseMap() {
  // Opened once, on first use, for the root locale; a failed open leaves nullptr, which
  // UpperCaseUtf8 treats as no case map.
  static const UCaseMap* const map = [] {
    UErrorCode error = U_ZERO_ERROR;
    return ucasemap_open("", 0, &error);
  }();
  return map;
}

// The text itself when it is valid UTF-8; otherwise its copy in buffer with every byte of an
// ill-formed sequence written as the character of the same value.
std::string_view AsValidUtf8(std::string_view text, std::string& buffer) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length && bytes[i] < 0x80) ++i;
  bool repaired = false;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    // U8_NEXT moves i past one code point, or past an ill-formed sequence with c set negative.
    U8_NEXT(bytes, i, length, c);
    if (c >= 0) {
      if (repaired) buffer.append(text.substr(start, i - start));
      continue;
    }
    if (!repaired) {
      // The first bad sequence starts the copy with everything before it; from then on valid code
      // points are appended unchanged.
      buffer.assign(text.substr(0, start));
      repaired = true;
    }
    for (int32_t k = start; k < i; ++k) {
      // Each byte becomes its two-byte UTF-8 form, e.g. 0xFF gives 0xC3 0xBF.
      buffer.push_back(static_cast<char>(0xC0 | (bytes[k] >> 6)));
      buffer.push_back(static_cast<char>(0x80 | (bytes[k] & 0x3F)));
    }
  }
  return repaired ? std::string_view(buffer) : text;
}

// The expression upper-cased for a caseless search of an upper-cased name, leaving alone what
// upper case would change the meaning of: escapes (\d is not \D), braced and named escape
// arguments, group openers such as "(?i)" and "(?<name>", verbs and POSIX class names.
std::string UpperCasePattern(std::string_view pattern) {
  std::string out;
  std::string literal;
  std::string upper;
  // Upper-cases the literal text gathered since the last special construct and appends it; each
  // construct calls it first so output order follows the pattern.
  const auto flush = [&] {
    UpperCaseUtf8(literal, upper);
    out += upper;
    literal.clear();
  };
  // Copies pattern[from, ...) unchanged through the first closer found at or after searchFrom.
  const auto copyThrough = [&](size_t from, size_t searchFrom, std::string_view closers) {
    const size_t end = pattern.find_first_of(closers, searchFrom);
    const size_t stop = end == std::string_view::npos ? pattern.size() : end + 1;
    out.append(pattern.substr(from, stop - from));
    return stop;
  };
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '\\' && next != '\0') {
      flush();
      const char after = i + 2 < pattern.size() ? pattern[i + 2] : '\0';
      // The quoted text is upper-cased as a literal and i stops at \E, so the next pass copies \E
      // as an ordinary escape; without \E the rest of the pattern is quoted.
      if (next == 'Q') {
        out += "\\Q";
        const size_t end = pattern.find("\\E", i + 2);
        literal = pattern.substr(i + 2, (end == std::string_view::npos ? pattern.size() : end) - (i + 2));
        flush();
        i = end == std::string_view::npos ? pattern.size() : end;
      } else if (std::strchr("pPxoNgk", next) != nullptr && after == '{') {
        i = copyThrough(i, i + 3, "}");
      } else if (next == 'k' && (after == '<' || after == '\'')) {
        i = copyThrough(i, i + 3, after == '<' ? ">" : "'");
      } else {
        // Any other escape is copied with its escaped character whole, continuation bytes
        // included, so \d stays \d and an escaped multibyte character is not split.
        size_t length = 2;
        while (i + length < pattern.size() &&
               (static_cast<unsigned char>(pattern[i + length]) & 0xC0) == 0x80)
          ++length;
        out.append(pattern.substr(i, length));
        i += length;
      }
    } else if (c == '(' && (next == '?' || next == '*')) {
      flush();
      // Verbs such as (*UTF) run to ')'; other openers stop at the first ':', ')' or '>', e.g.
      // (?i) is copied through ')' and (?<name> through '>'.
      i = copyThrough(i, i + 2, next == '*' ? ")" : ":)>");
    } else if (c == '[' && (next == ':' || next == '=' || next == '.')) {
      const char closing[] = {next, ']', '\0'};
      // [:alpha:], [=a=] and [.a.] are copied through their matching ':]', '=]' or '.]'; without
      // one the '[' is kept as literal text.
      const size_t end = pattern.find(closing, i + 2);
      if (end == std::string_view::npos) {
        literal += c;
        ++i;
      } else {
        flush();
        out.append(pattern.substr(i, end + 2 - i));
        i = end + 2;
      }
    } else {
      literal += c;
      ++i;
    }
  }
  flush();
  return out;
}

}  // namespace

void UpperCaseUtf8(std::string_view text, std::string& out) {
  // out starts at text's size, exact for ASCII and only a first guess for ICU.
  out.resize(text.size());
  if (UpperCaseAscii(text, out.data())) return;
  const UCaseMap* map = RootCaseMap();
  if (map == nullptr) {
    out.assign(text);
    return;
  }
  for (;;) {
    UErrorCode error = U_ZERO_ERROR;
    // When the guess is short ICU reports overflow and returns the length it needs; "straß" (6
    // bytes) needs 7 for "STRASSE", so out grows to 7 and the call is repeated.
    const int32_t length = ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()),
                                                text.data(), static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<size_t>(length));
      continue;
    }
    // Any other failure leaves the text as it was.
    if (U_FAILURE(error)) {
      out.assign(text);
      return;
    }
    out.resize(static_cast<size_t>(length));
    return;
  }
}

std::string UpperCaseUtf8(std::string_view text) {
  std::string out;
  UpperCaseUtf8(text, out);
  return out;
}

// --- TFileExtensionFilterObj ---

TFileExtensionFilterObj::TFileExtensionFilterObj(std::string_view currentText, std::string_view generalText)
    : initialCurrentText_(currentText), initialGeneralText_(generalText) {
  SetLists(currentText, generalText);
}

void TFileExtensionFilterObj::ReCaption() {
  StrAllFiles = Txt(kTxtAllFiles);
  StrDocuments = Txt(kTxtDocuments);
  StrFiles = Txt(kTxtFiles);
  StrFonts = Txt(kTxtFonts);
  StrImages = Txt(kTxtImages);
  StrTextFiles = Txt(kTxtTextFiles);
}

void TFileExtensionFilterObj::AddNormalised(std::string_view text, TStrArray& list, bool onlyGeneral) const {
  std::string upper;
  size_t start = 0;
  // Using <= makes the text after the last separator a piece even when empty; empty input yields
  // one empty piece, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find_first_of(",;", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    while (!piece.empty() && static_cast<unsigned char>(piece.front()) < 33) piece.remove_prefix(1);
    while (!piece.empty() && static_cast<unsigned char>(piece.back()) < 33) piece.remove_suffix(1);
    // E.g. the piece " *.Txt " is trimmed to "*.Txt", upper-cased to "*.TXT" and stripped to
    // "TXT".
    UpperCaseUtf8(piece, upper);
    std::erase_if(upper, [](char c) { return c == '.' || c == '*'; });
    if (upper.empty()) continue;
    // The check uses generalSet_, so that set must already match general_ when this runs.
    if (onlyGeneral && !general_.empty() && !generalSet_.contains(upper)) continue;
    list.push_back(upper);
  }
}

void TFileExtensionFilterObj::Rebuild() {
  generalSet_ = TExtensionSet(general_.begin(), general_.end());
  // With no current list the general list decides what Matches accepts.
  const TStrArray& lookedUp = current_.empty() ? general_ : current_;
  currentSet_ = TExtensionSet(lookedUp.begin(), lookedUp.end());
  AllowAllExtensions = current_.empty() && general_.empty();
}

void TFileExtensionFilterObj::SetLists(std::string_view currentText, std::string_view generalText) {
  // The texts may be views into this object's own strings; keep copies.
  const std::string current(currentText);
  const std::string general(generalText);
  current_.clear();
  general_.clear();
  AddNormalised(general, general_, false);
  // Built here, before the current list is parsed, because AddNormalised filters against it;
  // Rebuild builds it again with currentSet_.
  generalSet_ = TExtensionSet(general_.begin(), general_.end());
  AddNormalised(current, current_, true);
  Rebuild();
}

void TFileExtensionFilterObj::SetCurrentExtensions(std::string_view text) {
  const std::string copy(text);
  current_.clear();
  AddNormalised(copy, current_, true);
  Rebuild();
}

void TFileExtensionFilterObj::AddCurrentExtensions(std::string_view text, std::string_view separator,
                                                   bool clearFirst) {
  const std::string copy(text);
  // Without clearFirst the new pieces follow the current ones, duplicates included.
  if (clearFirst) current_.clear();
  ForEachSplitPiece(copy, separator,
                    [this](std::string_view piece) { AddNormalised(piece, current_, true); });
  Rebuild();
}

void TFileExtensionFilterObj::Reset() {
  SetLists(initialCurrentText_, initialGeneralText_);
}

void TFileExtensionFilterObj::CopyFrom(const TFileExtensionFilterObj& other) {
  // Reparses the other filter's normalised lists joined with ','; this object's initial texts stay
  // its own.
  SetLists(other.CurrentText(","), other.GeneralText(","));
}

namespace {

std::string Join(const TStrArray& list, std::string_view separator) {
  std::string out;
  // The separator goes between items only; an empty list gives an empty string.
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += separator;
    out += list[i];
  }
  return out;
}

}  // namespace

std::string TFileExtensionFilterObj::CurrentText(std::string_view separator) const {
  return Join(current_, separator);
}

std::string TFileExtensionFilterObj::GeneralText(std::string_view separator) const {
  return Join(general_, separator);
}

bool TFileExtensionFilterObj::Matches(std::string_view extension, bool generalOnly) const {
  if (AllowAllExtensions) return true;
  // E.g. general {TXT} and no current list: Matches("TXT", false) is true through currentSet_,
  // which Rebuild filled from general_, and Matches("MD", true) is false.
  if (generalOnly) return general_.empty() || generalSet_.contains(extension);
  return currentSet_.contains(extension);
}

std::string TFileExtensionFilterObj::DialogFilterText() const {
  return AllowAllExtensions ? StrAllFiles + "|*.*" : std::string();
}

// --- TFileNameFilterObj ---

struct TFileNameFilterObj::Regex {
  // Enough for any sensible expression on a file name; an expression that backtracks past it on
  // one name is cut off instead of stalling the search.
  static constexpr uint32_t kMatchLimit = 1'000'000;

  pcre2_code* Code = nullptr;
  pcre2_match_data* MatchData = nullptr;
  pcre2_match_context* Context = nullptr;

  // Also frees a partly built Regex that Compile drops.
  ~Regex() {
    pcre2_match_context_free(Context);
    pcre2_match_data_free(MatchData);
    pcre2_code_free(Code);
  }

  static std::unique_ptr<Regex> Compile(std::string_view pattern, bool caseless) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | PCRE2_UCP | (caseless ? PCRE2_CASELESS : 0);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                     &error, &offset, nullptr);
    if (code == nullptr) return nullptr;
    auto regex = std::make_unique<Regex>();
    regex->Code = code;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // the interpreter serves where the JIT is missing
    regex->MatchData = pcre2_match_data_create_from_pattern(code, nullptr);
    regex->Context = pcre2_match_context_create(nullptr);
    // regex already owns code here, so returning nullptr frees it through the destructor.
    if (regex->MatchData == nullptr || regex->Context == nullptr) return nullptr;
    pcre2_set_match_limit(regex->Context, kMatchLimit);
    return regex;
  }

  // True when the first match found in the valid UTF-8 subject covers all of it.
  bool MatchesWhole(std::string_view subject) const {
    // PCRE2_NO_UTF_CHECK relies on the subject being valid UTF-8, which RegexMatches prepares with
    // AsValidUtf8.
    const int rc = pcre2_match(Code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                               PCRE2_NO_UTF_CHECK, MatchData, Context);
    if (rc <= 0) return false;  // no match, or the match limit was reached
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(MatchData);
    // The match is not anchored, so "AB" on "ABC" finds [0, 2) and fails, and "A|AB" on "AB" finds
    // "A" first and fails too.
    return ovector[0] == 0 && ovector[1] == subject.size();
  }
};

TFileNameFilterObj::TFileNameFilterObj(std::string_view text, bool isRegex, bool matchCase)
    : initialFilterStr_(text), initialFilterStrIsRegex_(isRegex) {
  SetFilter(text, isRegex, matchCase);
}

TFileNameFilterObj::~TFileNameFilterObj() = default;

void TFileNameFilterObj::SetFilter(std::string_view text, bool isRegex, bool matchCase) {
  // A copy is taken first because text may view FilterStr, which is overwritten below.
  const std::string copy(text);
  AllowAllNames = copy.empty();
  FilterStr = copy;
  UpperCaseUtf8(FilterStr, filterStrUpper_);
  FilterStrIsRegex = isRegex;
  FilterStrMatchCase = matchCase;
  regex_.reset();
  if (FilterStrIsRegex && !FilterStr.empty()) {
    // Without match case the name is upper-cased too, so "straße" in pattern and name both become
    // "STRASSE"; PCRE2_CASELESS covers letters inside escapes, which stay as written.
    regex_ = matchCase ? Regex::Compile(FilterStr, false) : Regex::Compile(UpperCasePattern(FilterStr), true);
    // A failed compile leaves FilterStr holding the pattern text, now tested as a substring.
    if (regex_ == nullptr) FilterStrIsRegex = false;
  }
}

void TFileNameFilterObj::Reset() {
  SetFilter(initialFilterStr_, initialFilterStrIsRegex_, FilterStrMatchCase);
}

void TFileNameFilterObj::CopyFrom(const TFileNameFilterObj& other) {
  SetFilter(other.FilterStr, other.FilterStrIsRegex, other.FilterStrMatchCase);
}

bool TFileNameFilterObj::Matches(std::string_view path) const {
  if (AllowAllNames) return true;
  // E.g. "/a/b/readme.txt" passes "readme.txt" to BaseNameOfName; a path without '/' is passed
  // whole.
  const size_t slash = path.rfind('/');
  const std::string_view name =
      BaseNameOfName(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // The expression is used only while regex_ holds one, so setting FilterStrIsRegex directly,
  // without SetFilter, keeps the substring test.
  return (FilterStrIsRegex && regex_ != nullptr) ? RegexMatches(name) : SubstringMatches(name);
}

bool TFileNameFilterObj::SubstringMatches(std::string_view name) const {
  // With match case the raw text is searched in the raw name; otherwise the name's upper case is
  // searched for the filterStrUpper_ that SetFilter made.
  if (FilterStrMatchCase) return name.find(FilterStr) != std::string_view::npos;
  UpperCaseUtf8(name, upperName_);
  return upperName_.find(filterStrUpper_) != std::string::npos;
}

bool TFileNameFilterObj::RegexMatches(std::string_view name) const {
  // Repairing first gives the upper-casing and the unchecked match well-formed input; validName_
  // and upperName_ are reused across calls, which is why they are mutable.
  std::string_view subject = AsValidUtf8(name, validName_);
  if (!FilterStrMatchCase) {
    UpperCaseUtf8(subject, upperName_);
    subject = upperName_;
  }
  return regex_->MatchesWhole(subject);
}

}  // namespace kalvora
