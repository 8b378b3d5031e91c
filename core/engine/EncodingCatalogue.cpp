/*
 * Maps each identifier of the encoding catalogue to its display name, keyword and short name, and
 * turns typed names back into identifiers. NamesOf looks identifiers up in kNames, falling back to
 * kUnknown. NormalName reduces a name to a key that is compared with kForms, and by FindCodePage
 * also with kAliases. GetCodePageFromName gives UTF-8 for a key it does not know, while
 * FindCodePage gives no match.
 */
#include "core/engine/EncodingCatalogue.h"

#include <algorithm>
#include <optional>

#include "core/common/TextRules.h"

namespace kalvora {
namespace {

struct TCodePageNames {
  uint32_t CodePage;
  const char* Display;
  const char* Keyword;
  const char* Iso;
};

// UTF-8 with and without mark share the short name UTF-8, as the two UTF-7 entries share UTF-7.
constexpr TCodePageNames kNames[] = {
    {cpASCII, "ASCII (7 BIT)", "ASCII", "US-ASCII"},
    {cpANSI, "WINDOWS CODEPAGE (ANSI)", "WINDOWS ANSI", "WIN-ANSI"},
    {cpAutoDetect, "Auto Detect", "AUTO", "AUTO"},
    {cpKeep, "Keep", "KEEP", "KEEP"},
    {cpBinary, "BINARY", "BINARY", "BINARY"},
    {cpUTF1, "UTF-1", "UTF-1", "UTF-1"},
    {cpSCSU, "SCSU", "SCSU", "SCSU"},
    {cpBOCU1, "BOCU-1", "BOCU-1", "BOCU-1"},
    {cpUTFEBCDIC, "UTF-EBCDIC", "UTF-EBCDIC", "UTF-EBCDIC"},
    {cpUTF16LE, "UTF-16 Little Endian", "UTF-16 LE", "UTF-16LE"},
    {cpUTF16BE, "UTF-16 Big Endian", "UTF-16 BE", "UTF-16BE"},
    {cpWin1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "WIN-1250"},
    {cpWin1251, "WINDOWS-1251 (Cyrillic)", "WINDOWS-1251", "WIN-1251"},
    {cpWin1252, "WINDOWS-1252 (Western European)", "WINDOWS-1252", "WIN-1252"},
    {cpWin1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "WIN-1253"},
    {cpUTF32LE, "UTF-32 Little Endian", "UTF-32 LE", "UTF-32LE"},
    {cpUTF32BE, "UTF-32 Big Endian", "UTF-32 BE", "UTF-32BE"},
    {cpGB18030, "GB-18030", "GB-18030", "GB-18030"},
    {cpUTF7NoBOM, "UTF-7 ANSI", "UTF-7 ANSI", "UTF-7"},
    {cpUTF7, "UTF-7", "UTF-7", "UTF-7"},
    {cpUTF8, "UTF-8", "UTF-8", "UTF-8"},
    {cpUTF8BOM, "UTF-8 BOM", "UTF-8 BOM", "UTF-8"},
    {cpISO88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "ISO-8859-1"},
    {cpISO88592, "LATIN-2 (ISO 8859-2)", "LATIN-2", "ISO-8859-2"},
};

// The keyword of an unknown value really is spelled this way; settings files carry it.
constexpr TCodePageNames kUnknown = {0, "Unknown", "UNKOWN", "UNKOWN"};

const TCodePageNames& NamesOf(uint32_t codePage) {
  for (const auto& names : kNames) {
    if (names.CodePage == codePage) return names;
  }
  return kUnknown;
}

// Parser forms after normalisation; the first equal one decides, so the order is kept as is.
struct TNameForm {
  std::string_view Form;
  uint32_t CodePage;
};

// Every display name, keyword and short name of kNames normalises to one of these keys. The shared
// short names "UTF-8" and "UTF-7" give cpUTF8 and cpUTF7.
constexpr TNameForm kForms[] = {
    {"WINDOWSCODEPAGEANSI", cpANSI},
    {"WINDOWSCODEPAGE", cpANSI},
    {"WINDOWSANSI", cpANSI},
    {"WINDOWS1253GREEK", cpWin1253},
    {"WINDOWS1253", cpWin1253},
    {"WINDOWS1252WESTERNEUROPEAN", cpWin1252},
    {"WINDOWS1252", cpWin1252},
    {"WINDOWS1251CYRILLIC", cpWin1251},
    {"WINDOWS1251", cpWin1251},
    {"WINDOWS1250CENTRALEUROPEAN", cpWin1250},
    {"WINDOWS1250", cpWin1250},
    {"WINCODEPAGEANSI", cpANSI},
    {"WINCODEPAGE", cpANSI},
    {"WINANSI", cpANSI},
    {"WIN1253", cpWin1253},
    {"WIN1252", cpWin1252},
    {"WIN1251", cpWin1251},
    {"WIN1250", cpWin1250},
    {"UTFEBCDIC", cpUTFEBCDIC},
    {"UTF8BOM", cpUTF8BOM},
    {"UTF8", cpUTF8},
    {"UTF7ANSI", cpUTF7NoBOM},
    {"UTF7", cpUTF7},
    {"UTF32LITTLEENDIAN", cpUTF32LE},
    {"UTF32LE", cpUTF32LE},
    {"UTF32BIGENDIAN", cpUTF32BE},
    {"UTF32BE", cpUTF32BE},
    {"UTF16LITTLEENDIAN", cpUTF16LE},
    {"UTF16LE", cpUTF16LE},
    {"UTF16BIGENDIAN", cpUTF16BE},
    {"UTF16BE", cpUTF16BE},
    {"UTF1", cpUTF1},
    {"USASCII", cpASCII},
    {"SCSU", cpSCSU},
    {"LATIN2ISO88592", cpISO88592},
    {"LATIN2", cpISO88592},
    {"LATIN1ISO88591", cpISO88591},
    {"LATIN1", cpISO88591},
    {"KEEP", cpKeep},
    {"ISO88592", cpISO88592},
    {"ISO88591", cpISO88591},
    {"GB18030", cpGB18030},
    {"BOCU1", cpBOCU1},
    {"BINARY", cpBinary},
    {"AUTODETECT", cpAutoDetect},
    {"AUTO", cpAutoDetect},
    {"ASCII7BIT", cpASCII},
    {"ASCII", cpASCII},
};

// Names users type for encodings of the catalogue, after the same normalisation as kForms. Kept
// apart because the parser gives UTF-8 for them, and settings files rely on that.
struct TAlias {
  std::string_view Form;
  std::string_view Shown;
  uint32_t CodePage;
  bool Mark;
};

// Mark is true only for utf-16 and utf-32, which stand for the little-endian forms with their byte
// order mark; Shown is the spelling GetCodePageAliases lists.
constexpr TAlias kAliases[] = {
    {"CP1250", "cp1250", cpWin1250, false}, {"CP1251", "cp1251", cpWin1251, false},
    {"CP1252", "cp1252", cpWin1252, false}, {"CP1253", "cp1253", cpWin1253, false},
    {"CP65001", "cp65001", cpUTF8, false},  {"UTF16", "utf-16", cpUTF16LE, true},
    {"UTF32", "utf-32", cpUTF32LE, true},
};

// The unsigned cast keeps bytes of 0x80 and above, such as UTF-8 lead bytes, from being trimmed.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) < 33;
}

bool IsDropped(char c) {
  return c == ' ' || c == '-' || c == '_' || c == '(' || c == ')';
}

std::string NormalName(std::string_view name) {
  while (!name.empty() && IsTrimmed(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsTrimmed(name.back())) name.remove_suffix(1);
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (IsDropped(c)) continue;
    // Only ASCII letters change case; " utf-16 (LE)" becomes "UTF16LE".
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

std::optional<uint32_t> CodePageOfForm(std::string_view key) {
  for (const auto& form : kForms) {
    if (form.Form == key) return form.CodePage;
  }
  return std::nullopt;
}

}  // namespace

std::string GetCodePageName(uint32_t codePage, bool displayName) {
  const TCodePageNames& names = NamesOf(codePage);
  return displayName ? names.Display : names.Keyword;
}

std::string GetCodePageIsoName(uint32_t codePage) {
  return NamesOf(codePage).Iso;
}

std::string GetCodePageIsoNameWithBOM(uint32_t codePage, bool hasBOM) {
  std::string name = GetCodePageIsoName(codePage);
  if (hasBOM) name += " BOM";
  return name;
}

// Only kForms is searched, so an alias such as cp1252 gives UTF-8, as does any name with no key.
uint32_t GetCodePageFromName(std::string_view name) {
  return CodePageOfForm(NormalName(name)).value_or(cpUTF8);
}

bool IsCatalogueCodePage(uint32_t codePage) {
  // Compared by address: kUnknown's CodePage of 0 equals cpASCII.
  return &NamesOf(codePage) != &kUnknown;
}

std::optional<TTypedCodePage> FindCodePage(std::string_view text) {
  // A number is taken only as an identifier: "1252" gives {1252, false}, while a negative one or
  // one outside the catalogue gives no match without a name lookup.
  if (const std::optional<int32_t> number = ParseDecimal(text)) {
    if (*number < 0 || !IsCatalogueCodePage(static_cast<uint32_t>(*number))) return std::nullopt;
    return TTypedCodePage{static_cast<uint32_t>(*number), false};
  }
  const std::string key = NormalName(text);
  // "utf-16" normalises to UTF16, which no form holds, so the alias gives {cpUTF16LE, true}.
  if (const std::optional<uint32_t> codePage = CodePageOfForm(key)) return TTypedCodePage{*codePage, false};
  for (const TAlias& alias : kAliases) {
    if (alias.Form == key) return TTypedCodePage{alias.CodePage, alias.Mark};
  }
  return std::nullopt;
}

TStrArray GetCodePageAliases(uint32_t codePage) {
  TStrArray aliases;
  const auto add = [&](std::string name) {
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (std::find(aliases.begin(), aliases.end(), name) == aliases.end()) aliases.push_back(std::move(name));
  };
  const TCodePageNames& names = NamesOf(codePage);
  add(names.Keyword);
  // The short name is shared by UTF-8 with and without mark (and the two UTF-7); it names the first.
  if (GetCodePageFromName(names.Iso) == codePage) add(names.Iso);
  for (const TAlias& alias : kAliases) {
    if (alias.CodePage == codePage) add(std::string(alias.Shown));
  }
  return aliases;
}

// Auto Detect, Keep, Binary, UTF-1, SCSU, BOCU-1, UTF-EBCDIC and GB-18030 are not in the picker.
TIntArray GetCodePageList() {
  return {cpASCII, cpISO88591, cpISO88592, cpANSI,    cpWin1250, cpWin1251, cpWin1252,   cpWin1253,
          cpUTF7,  cpUTF8,     cpUTF16LE,  cpUTF16BE, cpUTF32LE, cpUTF32BE, cpUTF7NoBOM, cpUTF8BOM};
}

}  // namespace kalvora
