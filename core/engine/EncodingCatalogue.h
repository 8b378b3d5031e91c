// The encoding catalogue: every character encoding the program knows is named by one identifier
// (mostly the code page number). Three name tables belong to each identifier (display name,
// keyword, short name) and one parser turns any of them back into an identifier. Stateless and
// thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

// Identifiers of the catalogue. Values outside it are unknown.
inline constexpr uint32_t cpASCII = 0;
inline constexpr uint32_t cpANSI = 1;
inline constexpr uint32_t cpAutoDetect = 2;
inline constexpr uint32_t cpKeep = 3;
inline constexpr uint32_t cpBinary = 5;
inline constexpr uint32_t cpUTF1 = 100;
inline constexpr uint32_t cpSCSU = 101;
inline constexpr uint32_t cpBOCU1 = 102;
inline constexpr uint32_t cpUTFEBCDIC = 103;
inline constexpr uint32_t cpUTF16LE = 1200;
inline constexpr uint32_t cpUTF16BE = 1201;
inline constexpr uint32_t cpWin1250 = 1250;
inline constexpr uint32_t cpWin1251 = 1251;
inline constexpr uint32_t cpWin1252 = 1252;
inline constexpr uint32_t cpWin1253 = 1253;
inline constexpr uint32_t cpUTF32LE = 12000;
inline constexpr uint32_t cpUTF32BE = 12001;
inline constexpr uint32_t cpGB18030 = 54936;
inline constexpr uint32_t cpUTF7NoBOM = 64999;
inline constexpr uint32_t cpUTF7 = 65000;
inline constexpr uint32_t cpUTF8 = 65001;
inline constexpr uint32_t cpUTF8BOM = 65002;
inline constexpr uint32_t cpISO88591 = 88591;
inline constexpr uint32_t cpISO88592 = 88592;

// Added by DetectCodePage with the mark flag when the decision came from a signature.
inline constexpr uint32_t cpSignatureMark = 100000;

// Display name when displayName is true, else the keyword.
std::string GetCodePageName(uint32_t codePage, bool displayName);
std::string GetCodePageIsoName(uint32_t codePage);
std::string GetCodePageIsoNameWithBOM(uint32_t codePage, bool hasBOM);
// Any display name, keyword, short name or further spelling; everything else gives 65001.
uint32_t GetCodePageFromName(std::string_view name);
bool IsCatalogueCodePage(uint32_t codePage);

// What a user typed for an encoding: any name the parser knows, a common further name ("cp1252",
// "utf-16"), or a decimal identifier of the catalogue. Mark: the name stands for the encoding with
// its byte order mark ("utf-16" is UTF-16 LE with mark).
struct TTypedCodePage {
  uint32_t CodePage;
  bool Mark;
};
std::optional<TTypedCodePage> FindCodePage(std::string_view text);
// The lower-case names FindCodePage takes for an identifier, its keyword first.
TStrArray GetCodePageAliases(uint32_t codePage);

// The selectable list in picker order.
TIntArray GetCodePageList();

}  // namespace kalvora
