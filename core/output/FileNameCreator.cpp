/*
 * Builds a target path for a source file from three patterns, one each for the folder, the name
 * and the extension. BuildTargetPath splits the source, then for each part either takes the source
 * part (for a keep word) or expands the pattern's placeholders in stages: source name and
 * extension, source folder, folder levels, file numbers, then date and time. Each stage runs only
 * while a "%" is left. Every replacement matches in any letter case and is built in a scratch
 * buffer that is dropped when it grows past kMaxExpandedSize. FileNumber and FileCount are read as
 * they stand at each call.
 */
#include "core/output/FileNameCreator.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "core/base/Languages.h"
#include "core/common/TextRules.h"

namespace kalvora {
namespace {

// The first form is the canonical one that TranslateKeepWords converts through.
constexpr std::string_view kKeepWords[] = {"<keep>", "<beibehalten>", "<preservar>", "<conserver>"};
constexpr std::string_view kFolderWords[] = {"%folder%", "%ordner%", "%carpeta%", "%dossier%"};
// Each is followed by a signed level and "%", as in "%folder2%" or "%dir-1%".
constexpr std::string_view kLevelPrefixes[] = {"%folder", "%ordner", "%carpeta", "%dossier", "%dir"};
// Levels 1 up to this bound are tried with both signs; a placeholder with a larger level is left
// as written.
constexpr int kMaxFolderLevel = 51;

// Only A to Z are changed; bytes of UTF-8 sequences pass unchanged.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// First occurrence of a placeholder word (lower case, starting with "%") in any ASCII letter case.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0) {
  while (from + word.size() <= text.size()) {
    // memchr looks for the first character only over the positions where the whole word still
    // fits; the rest is then compared against the lowered text, so "%NAME%" matches "%name%".
    const void* hit = std::memchr(text.data() + from, word[0], text.size() - from - word.size() + 1);
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    size_t i = 1;
    while (i < word.size() && AsciiLower(text[at + i]) == word[i]) ++i;
    if (i == word.size()) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

void ReplaceExact(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Component index of a folder split at every "/" (component 0 precedes the first one).
std::string_view FolderComponent(std::string_view folder, size_t index) {
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t slash = folder.find('/', start);
    if (slash == std::string_view::npos) return {};
    start = slash + 1;
  }
  // For "/home/ann/docs": index 0 gives "", 1 gives "home", 3 gives "docs", and 4 gives "" because
  // there are too few slashes.
  return folder.substr(start, folder.find('/', start) - start);
}

// Level n >= 1 counts from the top (component n), level -n from the holding folder (component
// count - n); component 0 is never produced.
std::string_view FolderLevel(std::string_view folder, int level) {
  // For "/home/ann/docs" count is 4: level 1 gives "home", 3 gives "docs", -1 gives component 3
  // "docs", -3 gives component 1 "home", and 4 or -4 gives an empty text.
  const size_t count = 1 + static_cast<size_t>(std::count(folder.begin(), folder.end(), '/'));
  const size_t n = static_cast<size_t>(level < 0 ? -level : level);
  if (n >= count) return {};
  return FolderComponent(folder, level < 0 ? count - n : n);
}

// Full Unicode lower case for valid UTF-8; a text with invalid bytes only gets its ASCII letters
// lowered, so those bytes are kept instead of becoming replacement characters.
void ToLowerCase(std::string& s) {
  bool ascii = true;
  for (const char c : s) ascii &= static_cast<unsigned char>(c) < 0x80;
  bool valid = true;
  if (!ascii) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    // U8_NEXT sets c negative for an ill-formed sequence, which ends the scan.
    for (int32_t i = 0; i < length && valid;) {
      UChar32 c;
      U8_NEXT(bytes, i, length, c);
      valid = c >= 0;
    }
  }
  if (ascii || !valid) {
    for (char& c : s) c = AsciiLower(c);
    return;
  }
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(s);
  // The root locale applies no language-specific case rules.
  text.toLower(icu::Locale::getRoot());
  s.clear();
  text.toUTF8String(s);
}

// Decimal text of value with at least width digits ("0" added in front).
std::string_view FormatNumber(std::array<char, 16>& buffer, int value, size_t width = 0) {
  std::array<char, 16> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const size_t length = static_cast<size_t>(end - digits.data());
  // The padding is capped so that padding and digits fit in buffer; 7 with width 3 gives "007".
  // The result views buffer and stays valid only while buffer is unchanged.
  const size_t pad = width > length ? std::min(width - length, buffer.size() - length) : 0;
  std::memset(buffer.data(), '0', pad);
  std::memcpy(buffer.data() + pad, digits.data(), length);
  return {buffer.data(), pad + length};
}

}  // namespace

// The clock is kept by pointer, so it must outlive this object.
TFileNameCreatorObj::TFileNameCreatorObj(const IClock& clock) : clock_(&clock) {
  Reset();
}

// Also clears the three patterns, so they must be set again after Reset.
void TFileNameCreatorObj::Reset() {
  fileNameOld_.clear();
  folderNew_.clear();
  folderOld_.clear();
  nameNew_.clear();
  nameOld_.clear();
  extensionOld_.clear();
  extensionNew_.clear();
  hasDotOld_ = false;
  FileNumber = 1;
  FileCount = 1;
}

bool TFileNameCreatorObj::SetFileNameOld(std::string_view path) {
  fileNameOld_.assign(path);
  const size_t slash = path.rfind('/');
  const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A leading dot names a hidden file; it does not open an extension.
  const size_t dot = fileName.rfind('.');
  const bool hasDot = dot != std::string_view::npos && dot > 0;
  hasDotOld_ = hasDot;
  nameOld_.assign(hasDot ? fileName.substr(0, dot) : fileName);
  extensionOld_.assign(hasDot ? fileName.substr(dot + 1) : std::string_view());
  if (slash == std::string_view::npos) {
    folderOld_.clear();
  } else {
    // The root folder keeps its "/", so a kept folder stays absolute.
    folderOld_.assign(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
  }
  // True only when the source has both a folder and an extension dot.
  return hasDot && slash != std::string_view::npos;
}

void TFileNameCreatorObj::SetFolderNew(std::string_view pattern) {
  folderNew_.assign(TrimControls(pattern));
}
void TFileNameCreatorObj::SetNameNew(std::string_view pattern) {
  nameNew_.assign(TrimControls(pattern));
}
void TFileNameCreatorObj::SetExtensionNew(std::string_view pattern) {
  extensionNew_.assign(TrimControls(pattern));
}

bool TFileNameCreatorObj::IsKeepWord(std::string_view text) {
  for (const std::string_view word : kKeepWords) {
    // Exact and case-sensitive; only the whole pattern counts.
    if (text == word) return true;
  }
  return false;
}

std::string TFileNameCreatorObj::TranslateKeepWords(std::string_view text, int32_t language) {
  std::string out(text);
  if (out.find('<') == std::string::npos) return out;
  // Every language form first becomes the canonical one, which then becomes the target form:
  // "<conserver>" with German gives "<beibehalten>", and any other language gives "<keep>". Words
  // are replaced anywhere in the text, not only as whole patterns.
  for (size_t i = 1; i < std::size(kKeepWords); ++i) ReplaceExact(out, kKeepWords[i], kKeepWords[0]);
  const std::string_view target = language == langNumDE   ? kKeepWords[1]
                                  : language == langNumES ? kKeepWords[2]
                                  : language == langNumFR ? kKeepWords[3]
                                                          : kKeepWords[0];
  if (target != kKeepWords[0]) ReplaceExact(out, kKeepWords[0], target);
  return out;
}

void TFileNameCreatorObj::ReplaceAll(std::string& text, std::string_view word, std::string_view value) {
  size_t hit = FindNoCase(text, word);
  if (hit == std::string::npos) return;
  scratch_.clear();
  size_t from = 0;
  do {
    scratch_.append(text, from, hit - from);
    scratch_ += value;
    // Leaving before the swap keeps text unchanged when the result would exceed kMaxExpandedSize.
    if (scratch_.size() > kMaxExpandedSize) return;
    from = hit + word.size();
    // The search runs on the original text, so placeholders inside an inserted value are not
    // expanded by this call.
    hit = FindNoCase(text, word, from);
  } while (hit != std::string::npos);
  scratch_.append(text, from);
  if (scratch_.size() > kMaxExpandedSize) return;
  text.swap(scratch_);
}

void TFileNameCreatorObj::ExpandFolderLevels(std::string& text) {
  std::string token;  // short enough to stay inside the string object
  for (const std::string_view prefix : kLevelPrefixes) {
    if (FindNoCase(text, prefix) == std::string::npos) continue;
    // Tries 1, -1, 2, -2 and so on, stopping as soon as the prefix no longer occurs. The trailing
    // "%" of the token keeps "%folder1%" from matching inside "%folder12%". A level deeper than
    // the source folder replaces its placeholder with nothing.
    for (int n = 1; n <= kMaxFolderLevel; ++n) {
      for (const int level : {n, -n}) {
        token.assign(prefix).append(std::to_string(level)).append("%");
        ReplaceAll(text, token, FolderLevel(folderOld_, level));
      }
      if (FindNoCase(text, prefix) == std::string::npos) break;
    }
  }
}

void TFileNameCreatorObj::ExpandNumbers(std::string& text) {
  std::array<char, 16> buffer;
  // Each is recognised only in lower case, then replaced in any letter case.
  if (text.find("%num%") != std::string::npos) ReplaceAll(text, "%num%", FormatNumber(buffer, FileNumber));
  if (text.find("%0num%") != std::string::npos) {
    std::array<char, 16> count;
    // The width is the digit count of FileCount: FileCount 120 and FileNumber 7 give "007".
    const size_t width = FormatNumber(count, FileCount).size();
    ReplaceAll(text, "%0num%", FormatNumber(buffer, FileNumber, width));
  }
  if (text.find("%abs%") != std::string::npos) ReplaceAll(text, "%abs%", FormatNumber(buffer, FileCount));
}

void TFileNameCreatorObj::ExpandDateTime(std::string& text) {
  enum TField {
    Year2,
    Year4,
    Month2,
    Month,
    Day2,
    Day,
    Hour2,
    Hour,
    Minute2,
    Minute,
    Second2,
    Second,
    Date,
    Time
  };
  static constexpr std::pair<std::string_view, TField> kPlaceholders[] = {
      {"%jj%", Year2}, {"%yy%", Year2},  {"%jjjj%", Year4}, {"%yyyy%", Year4}, {"%mm%", Month2},
      {"%m%", Month},  {"%tt%", Day2},   {"%t%", Day},      {"%dd%", Day2},    {"%d%", Day},
      {"%hh%", Hour2}, {"%h%", Hour},    {"%ii%", Minute2}, {"%i%", Minute},   {"%ss%", Second2},
      {"%s%", Second}, {"%date%", Date}, {"%time%", Time},
  };
  TLocalDateTime now;
  bool haveNow = false;
  std::array<char, 16> a, b, c;
  std::string joined;
  for (const auto& [word, field] : kPlaceholders) {
    if (FindNoCase(text, word) == std::string::npos) continue;
    if (!haveNow) {
      now = clock_->Now();  // one reading for the whole expansion
      haveNow = true;
    }
    std::string_view value;
    switch (field) {
      case Year2:
        // The year modulo 100, padded to two digits.
        value = FormatNumber(a, now.Year % 100, 2);
        break;
      case Year4:
        value = FormatNumber(a, now.Year, 4);
        break;
      case Month2:
        value = FormatNumber(a, now.Month, 2);
        break;
      case Month:
        value = FormatNumber(a, now.Month);
        break;
      case Day2:
        value = FormatNumber(a, now.Day, 2);
        break;
      case Day:
        value = FormatNumber(a, now.Day);
        break;
      case Hour2:
        value = FormatNumber(a, now.Hour, 2);
        break;
      case Hour:
        value = FormatNumber(a, now.Hour);
        break;
      case Minute2:
        value = FormatNumber(a, now.Minute, 2);
        break;
      case Minute:
        value = FormatNumber(a, now.Minute);
        break;
      case Second2:
        value = FormatNumber(a, now.Second, 2);
        break;
      case Second:
        value = FormatNumber(a, now.Second);
        break;
      case Date:
        // Date reads year-month-day and time hour-minute-second, each part padded and joined with
        // "-".
        joined.assign(FormatNumber(a, now.Year, 4)).append("-").append(FormatNumber(b, now.Month, 2));
        value = joined.append("-").append(FormatNumber(c, now.Day, 2));
        break;
      case Time:
        joined.assign(FormatNumber(a, now.Hour, 2)).append("-").append(FormatNumber(b, now.Minute, 2));
        value = joined.append("-").append(FormatNumber(c, now.Second, 2));
        break;
    }
    ReplaceAll(text, word, value);
  }
}

void TFileNameCreatorObj::Expand(const std::string& pattern, TPatternKind kind, std::string& text) {
  text.assign(pattern);
  // A pattern without "%" is taken literally.
  if (text.find('%') == std::string::npos) return;
  if (!nameOld_.empty()) ReplaceAll(text, "%name%", nameOld_);
  if (!extensionOld_.empty()) ReplaceAll(text, "%ext%", extensionOld_);
  if (kind == TPatternKind::Folder && !folderOld_.empty()) {
    // A source-folder word counts only when it opens the pattern, written exactly as listed.
    for (const std::string_view word : kFolderWords) {
      // Once the pattern opens with the word, ReplaceAll replaces every occurrence of it in any
      // case; "%folder%/out" with source folder "/in" gives "/in/out".
      if (text.starts_with(word)) ReplaceAll(text, word, folderOld_);
    }
  }
  if (text.find('%') != std::string::npos) ExpandFolderLevels(text);
  if (text.find('%') != std::string::npos) ExpandNumbers(text);
  if (text.find('%') != std::string::npos) ExpandDateTime(text);
}

std::string TFileNameCreatorObj::BuildTargetPath(std::string_view sourcePath) {
  // Each call splits the source again, so the object's source state is that of the last path
  // built.
  SetFileNameOld(sourcePath);
  const bool keepFolder = IsKeepWord(folderNew_);
  const bool keepName = IsKeepWord(nameNew_);
  const bool keepExtension = IsKeepWord(extensionNew_);
  // In place means the file itself, however its name is spelled.
  if (keepFolder && keepName && keepExtension) return fileNameOld_;
  std::string folder, name, extension;
  // A keep word takes the source part even when it is empty: writing the keep word itself into
  // the path would help nobody.
  if (keepFolder) {
    folder = folderOld_;
  } else {
    Expand(folderNew_, TPatternKind::Folder, folder);
  }
  if (keepName) {
    name = nameOld_;
  } else {
    Expand(nameNew_, TPatternKind::Name, name);
  }
  if (keepExtension) {
    extension = extensionOld_;
  } else {
    Expand(extensionNew_, TPatternKind::Extension, extension);
    // Only a generated extension is lowered; a kept one keeps its case.
    if (ExtensionAlwaysLowerCase) ToLowerCase(extension);
  }

  // Example: source "/in/Photo.JPG", folder "%folder%/out", name "%name%-%0num%", extension
  // "<keep>", FileNumber 3 and FileCount 12 give "/in/out/Photo-03.JPG".
  std::string target;
  target.reserve(folder.size() + name.size() + extension.size() + 2);
  if (!folder.empty()) {
    target += folder;
    // The root folder already ends in "/" and gets no second one.
    if (folder.back() != '/') target += '/';
  }
  target += name;
  // A kept extension brings the source's dot along, even with nothing after it ("e.").
  if (!keepExtension || hasDotOld_) {
    target += '.';
    target += extension;
  }
  return target;
}

}  // namespace kalvora
