/*
 * Maps an extension to one of the twelve categories by upper-casing it into a small stack buffer
 * and binary-searching a sorted table, and maps a category id to its English name or interface
 * text through two arrays indexed by that id. The lookups keep no state between calls.
 */
#include "core/search/FileTypes.h"

#include <algorithm>
#include <array>

#include "core/base/TextTable.h"

namespace kalvora {

namespace {

// One row of the lookup table: an upper-case extension without dot and its category.
struct TExtensionType {
  std::string_view Extension;
  TFileTypeCategory Type;
};

// Sorted by extension (byte order) for the binary search.
constexpr TExtensionType kExtensionTypes[] = {
    {"7Z", ftArchive},     {"AC3", ftAudio},       {"AFM", ftFont},         {"AMR", ftAudio},
    {"APE", ftAudio},      {"APP", ftExecutable},  {"AVI", ftVideo},        {"BAT", ftExecutable},
    {"BMP", ftImage},      {"CUR", ftImage},       {"DFONT", ftFont},       {"DIB", ftImage},
    {"DOC", ftDocument},   {"DOCX", ftDocument},   {"EXE", ftExecutable},   {"F4V", ftVideo},
    {"FLAC", ftAudio},     {"FLV", ftVideo},       {"FNT", ftFont},         {"FON", ftFont},
    {"FOT", ftFont},       {"GIF", ftImage},       {"GZ", ftArchive},       {"HTM", ftWebsite},
    {"HTML", ftWebsite},   {"ICNS", ftImage},      {"ICO", ftImage},        {"ISO", ftArchive},
    {"JAR", ftExecutable}, {"JFIF", ftImage},      {"JPE", ftImage},        {"JPEG", ftImage},
    {"JPG", ftImage},      {"M2TS", ftVideo},      {"M4A", ftAudio},        {"M4V", ftVideo},
    {"MID", ftAudio},      {"MKA", ftAudio},       {"MKV", ftVideo},        {"MMM", ftFont},
    {"MOV", ftVideo},      {"MP3", ftAudio},       {"MP4", ftVideo},        {"MPEG", ftVideo},
    {"MPG", ftVideo},      {"ODS", ftSpreadsheet}, {"ODT", ftDocument},     {"OGG", ftAudio},
    {"OGV", ftVideo},      {"OPUS", ftAudio},      {"OTF", ftFont},         {"PAM", ftImage},
    {"PBM", ftImage},      {"PDD", ftImage},       {"PDF", ftDocument},     {"PFA", ftFont},
    {"PFB", ftFont},       {"PFM", ftFont},        {"PGM", ftImage},        {"PNG", ftImage},
    {"PNM", ftImage},      {"PPM", ftImage},       {"PSD", ftImage},        {"RAR", ftArchive},
    {"RTF", ftDocument},   {"SH", ftExecutable},   {"SPX", ftAudio},        {"SVG", ftImage},
    {"TAR", ftArchive},    {"TGA", ftImage},       {"TIF", ftImage},        {"TIFF", ftImage},
    {"TS", ftVideo},       {"TTC", ftFont},        {"TTF", ftFont},         {"TXT", ftText},
    {"WAV", ftAudio},      {"WAVE", ftAudio},      {"WEBM", ftVideo},       {"WMA", ftAudio},
    {"WMV", ftVideo},      {"WV", ftAudio},        {"XLSX", ftSpreadsheet}, {"XLX", ftSpreadsheet},
    {"ZIP", ftArchive},
};

// Stops the build if a row is added out of byte order, which the lower_bound in FileTypeOf would
// otherwise silently miss.
static_assert(std::is_sorted(std::begin(kExtensionTypes), std::end(kExtensionTypes),
                             [](const TExtensionType& a, const TExtensionType& b) {
                               return a.Extension < b.Extension;
                             }));

// Must be at least the length of the longest table extension ("DFONT" has five); it sizes the
// buffer in FileTypeOf, and longer inputs are turned away before any copy.
constexpr size_t kLongestExtension = 5;

// Indexed by category id, so the order must follow TFileTypeCategory from ftFolder (0) to ftOther
// (11); kTextNumbers below keeps the same order.
const std::array<std::string, 12> kNames = {"Folder", "Text",       "Image",       "Audio",
                                            "Video",  "Document",   "Spreadsheet", "Website",
                                            "Font",   "Executable", "Archive",     "Other"};
// Text numbers of the interface texts ("Folder" ... "Web Page" ... "Others").
constexpr std::array<int, 12> kTextNumbers = {119, 194, 187, 195, 189, 190, 196, 197, 198, 199, 200, 202};

// Returned for ids outside the table; being static, the returned reference stays valid for the
// whole run.
const std::string kNone;

}  // namespace

// Only ASCII a to z are folded, so other bytes stay as they are and such extensions end as
// ftOther. Example: "Jpg" becomes "JPG", lower_bound lands on the {"JPG", ftImage} row and the
// equality check gives ftImage; "jp" lands on "JPE", the check fails and the result is ftOther.
int32_t FileTypeOf(std::string_view extension) {
  // An empty or over-long extension cannot match and would not fit the buffer, so it returns
  // before copying.
  if (extension.empty() || extension.size() > kLongestExtension) return ftOther;
  char upper[kLongestExtension];
  for (size_t i = 0; i < extension.size(); ++i) {
    const char c = extension[i];
    upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view key(upper, extension.size());
  const auto* const end = std::end(kExtensionTypes);
  const auto* const hit =
      std::lower_bound(std::begin(kExtensionTypes), end, key,
                       [](const TExtensionType& e, std::string_view k) { return e.Extension < k; });
  // lower_bound gives the first row not below the key; only an exact match is a hit, and the end
  // of the table or a near miss gives ftOther.
  return (hit != end && hit->Extension == key) ? hit->Type : ftOther;
}

const std::string& FileTypeName(int32_t id) {
  return (id >= 0 && id < static_cast<int32_t>(kNames.size())) ? kNames[id] : kNone;
}

const std::string& FileTypeText(int32_t id) {
  // The id is checked first, so kTextNumbers is never read out of range before Txt looks the text
  // up by its number.
  return (id >= 0 && id < static_cast<int32_t>(kTextNumbers.size())) ? Txt(kTextNumbers[id]) : kNone;
}

}  // namespace kalvora
