/*
 * A fixed table of the command-line keys, with a lookup by name, a check of a value by its key's
 * kind, and readers that turn a key-value array into conversion options, the on-loss choice and a
 * worker count. Each reader takes a key's value from the array or, when it is absent, the table's
 * default. It then parses that value with the same helper the check uses for the kind, except that
 * line breaks are read with NumberOrName. A bom, on-loss or jobs value that cannot be parsed falls
 * back to keep, write or 1, and an unknown encoding to UTF-8. BatchKeysHelp lays the table out for
 * --help in table order.
 */
#include "core/frame/BatchKeys.h"

#include <algorithm>
#include <array>
#include <thread>

#include "core/common/TextRules.h"

namespace kalvora {

namespace {

using enum TBatchKeyKind;
using enum TBatchKeyScope;

// Names must be unique, since FindBatchKey returns the first match. Every name GetOrDefault asks
// for must be here, because it uses the lookup's result without a null check. The order here is
// the order of the help text.
constexpr std::array kKeys{
    TBatchKey{"enc-read", "auto", Encoding, Conversion,
              "encoding of the files: auto detects it; or a name such as utf-8, utf-16le, win-1252, latin-1"},
    TBatchKey{"enc", "keep", Encoding, Conversion, "encoding to write: keep writes the one the file had"},
    TBatchKey{"bom", "keep", Bom, Conversion, "byte order mark: keep, yes or no"},
    TBatchKey{"lb-read", "auto", LineBreak, Conversion, "line break of the files: auto, crlf, lf, cr ..."},
    TBatchKey{"lb", "keep", LineBreak, Conversion, "line break to write: keep, crlf, lf, cr, system ..."},
    TBatchKey{"save", "", Text, CommandLine,
              "whole target path pattern (folder, name and extension), e.g. out/%name%.txt"},
    TBatchKey{"save-folder", "keep", Pattern, CommandLine, "folder of the target; keep: the source's folder"},
    TBatchKey{"save-name", "keep", Pattern, CommandLine, "name of the target; keep: the source's name"},
    TBatchKey{"save-ext", "keep", Pattern, CommandLine,
              "extension of the target, used when save-format keeps"},
    TBatchKey{"save-format", "keep", Pattern, CommandLine, "format (extension) of the target"},
    TBatchKey{"search-subdirs", "1", Flag, CommandLine, "search folders with their subfolders"},
    TBatchKey{"filter-ext", "", Text, CommandLine,
              "extensions to take from folders, separated by -: txt-csv"},
    TBatchKey{"filter-name", "", Text, CommandLine, "text the file name (without extension) must contain"},
    TBatchKey{"filter-name-matchcase", "0", Flag, CommandLine, "the name filter is case-sensitive"},
    TBatchKey{"filter-name-regex", "0", Flag, CommandLine,
              "the name filter is a regular expression that covers the whole name"},
    TBatchKey{"filter-hiddenfiles", "0", Flag, CommandLine, "also take files whose name begins with \".\""},
    TBatchKey{"filter-onlytextfiles", "1", Flag, CommandLine,
              "convert only text files; a binary file named directly is skipped with a message"},
    TBatchKey{"openfile", "0", Flag, CommandLine, "open each written file with its default application"},
    TBatchKey{"delfile", "0", Flag, CommandLine,
              "delete each source once its new file is safely written (never when converted in place)"},
    TBatchKey{"follow-links", "0", Flag, CommandLine,
              "follow symbolic links found in searched folders; links named on the command line always are"},
    TBatchKey{
        "dry-run", "0", Flag, Conversion,
        "detect and build every target path, print source -> target [encoding, line break], write nothing"},
    TBatchKey{"verbose", "0", Flag, Conversion, "print source -> target [status] for every converted file"},
    TBatchKey{"on-loss", "write", Loss, Conversion,
              "a character the target encoding cannot hold: write (\"?\" or left out, reported) or skip the "
              "file (exit status 1)"},
    TBatchKey{"jobs", "auto", Workers, Conversion,
              "files converted at once: auto, one per processor; 1 converts one after the other"},
};

// More would only hold more temporary files open at a time; the disk does not get faster.
constexpr int32_t kMaxWorkers = 64;

// A decimal number is accepted when it is not negative and GetLineBreakIsoName gives it a name
// other than the one it gives lbUnrecognisedName. Any other text must be a name
// GetLineBreakFromName knows, so "-1" is refused without a name lookup.
bool IsKnownLineBreak(std::string_view text) {
  if (const auto number = ParseDecimal(text))
    return *number >= 0 &&
           GetLineBreakIsoName(static_cast<uint32_t>(*number)) != GetLineBreakIsoName(lbUnrecognisedName);
  return GetLineBreakFromName(text) != lbUnrecognisedName;
}

// A text that parses as a decimal is taken as the identifier and never reaches byName.
uint32_t NumberOrName(std::string_view text, uint32_t (*byName)(std::string_view)) {
  if (const auto number = ParseDecimal(text)) return static_cast<uint32_t>(*number);
  return byName(text);
}

// A case-insensitive word or its code: keep 3, yes 1, no 2. The code is what BomPolicyOfChoice is
// given below, so "YES" and "1" both give 1.
std::optional<int32_t> BomChoiceOf(std::string_view text) {
  const std::string word = AsciiLower(text);
  if (word == "keep" || word == "3") return 3;
  if (word == "yes" || word == "1") return 1;
  if (word == "no" || word == "2") return 2;
  return std::nullopt;
}

// Gives nothing for an unknown word, so the check can tell it apart from write; "Skip" gives true.
std::optional<bool> SkipsOnLossOf(std::string_view text) {
  const std::string word = AsciiLower(text);
  if (word == "write") return false;
  if (word == "skip") return true;
  return std::nullopt;
}

// auto in any case gives ProcessorWorkers(); otherwise the value must be a decimal from 1 to
// kMaxWorkers, so "0", "65" and "two" all give nothing.
std::optional<size_t> WorkersOf(std::string_view text) {
  if (AsciiLower(text) == "auto") return ProcessorWorkers();
  const std::optional<int32_t> number = ParseDecimal(text);
  if (!number || *number < 1 || *number > kMaxWorkers) return std::nullopt;
  return static_cast<size_t>(*number);
}

std::string Pair(const TBatchKey& key, std::string_view value) {
  return std::string(key.Name) + "=" + std::string(value);
}

// The array's value for name, or the table's default when the array has none.
std::string GetOrDefault(const TKeyValueArrayObj& keyValues, std::string_view name) {
  return keyValues.Get(name, FindBatchKey(name)->Default);
}

}  // namespace

std::span<const TBatchKey> BatchKeys() {
  return kKeys;
}

// A linear, exact and case-sensitive search; nullptr for a name not in the table.
const TBatchKey* FindBatchKey(std::string_view name) {
  const auto* it =
      std::find_if(kKeys.begin(), kKeys.end(), [&](const TBatchKey& key) { return key.Name == name; });
  return it == kKeys.end() ? nullptr : &*it;
}

// Text and Pattern keys reach the default branch and accept any value. For example bom=maybe gives
// "bom=maybe: use keep, yes or no", and jobs=0 gives the message ending "from 1 to 64".
std::optional<std::string> BatchValueProblem(const TBatchKey& key, std::string_view value) {
  switch (key.Kind) {
    case Flag:
      if (value == "0" || value == "1") return std::nullopt;
      return Pair(key, value) + ": the value must be 0 or 1";
    case Bom:
      if (BomChoiceOf(value)) return std::nullopt;
      return Pair(key, value) + ": use keep, yes or no";
    case Encoding:
      if (FindCodePage(value)) return std::nullopt;
      return Pair(key, value) + ": unknown encoding (kalvora --list-encodings shows the names)";
    case LineBreak:
      if (IsKnownLineBreak(value)) return std::nullopt;
      return Pair(key, value) + ": unknown line break; use auto, keep, crlf, lf, cr or system";
    case Loss:
      if (SkipsOnLossOf(value)) return std::nullopt;
      return Pair(key, value) + ": use write or skip";
    case Workers:
      if (WorkersOf(value)) return std::nullopt;
      return Pair(key, value) + ": use auto or a number from 1 to " + std::to_string(kMaxWorkers);
    default:
      return std::nullopt;
  }
}

TConversionOptions ConversionOptionsOfKeys(const TKeyValueArrayObj& keyValues) {
  TConversionOptions options;
  // An encoding name FindCodePage does not know falls back to UTF-8, for reading and for writing.
  const TTypedCodePage read =
      FindCodePage(GetOrDefault(keyValues, "enc-read")).value_or(TTypedCodePage{cpUTF8, false});
  const TTypedCodePage write =
      FindCodePage(GetOrDefault(keyValues, "enc")).value_or(TTypedCodePage{cpUTF8, false});
  options.ReadEncoding = TEncoding{read.CodePage};
  options.WriteEncoding = TEncoding{write.CodePage};
  // A name that stands for the encoding with its mark ("utf-16") writes the mark unless told otherwise.
  const int32_t bom = BomChoiceOf(GetOrDefault(keyValues, "bom")).value_or(3);
  // Only a kept choice is changed. With bom=keep and a write encoding whose Mark is set, the
  // choice becomes 1 (yes), while bom=no stays 2 whatever the encoding.
  options.Bom = BomPolicyOfChoice(bom == 3 && write.Mark ? 1 : bom);
  // Line breaks go through NumberOrName rather than IsKnownLineBreak, so a number is taken as
  // given with no range check.
  options.ReadLineBreak = TLineBreak{NumberOrName(GetOrDefault(keyValues, "lb-read"), GetLineBreakFromName)};
  options.WriteLineBreak = TLineBreak{NumberOrName(GetOrDefault(keyValues, "lb"), GetLineBreakFromName)};
  return options;
}

bool SkipsFilesThatLoseCharacters(const TKeyValueArrayObj& keyValues) {
  return SkipsOnLossOf(GetOrDefault(keyValues, "on-loss")).value_or(false);
}

size_t BatchWorkersOf(const TKeyValueArrayObj& keyValues) {
  return WorkersOf(GetOrDefault(keyValues, "jobs")).value_or(1);
}

// hardware_concurrency may report 0 when it cannot tell; the max turns that into 1.
size_t ProcessorWorkers() {
  return std::max(1U, std::thread::hardware_concurrency());
}

std::string BatchKeysHelp() {
  std::string help;
  for (const TBatchKey& key : kKeys) {
    std::string left = "  " + std::string(key.Name) + "=" + std::string(key.Default);
    // Pads the name=default column to 26 characters, or to two spaces past a longer one: "
    // enc=keep" (10) grows to 26, and "  filter-name-matchcase=0" (25) grows to 27.
    left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
    help += left + std::string(key.Help) + "\n";
  }
  return help;
}

}  // namespace kalvora
