#include "core/engine/TextCodecs.h"

#include "core/common/SafeSave.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/SingleByteCodePages.h"
#include "core/engine/Utf16Codec.h"
#include "core/engine/Utf32Codec.h"
#include "core/engine/Utf7Codec.h"

namespace kalvora {

namespace {

constexpr std::string_view kUtf8BOM = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBOM = "\xFF\xFE";
constexpr std::string_view kUtf16BEBOM = "\xFE\xFF";
constexpr std::string_view kUtf32LEBOM{"\xFF\xFE\x00\x00", 4};
constexpr std::string_view kUtf32BEBOM{"\x00\x00\xFE\xFF", 4};
// Only this exact form is skipped; the other UTF-7 signatures decode as the character they hold.
constexpr std::string_view kUtf7Signature = "+/v8-";

std::string_view WithoutPrefix(std::string_view bytes, std::string_view prefix) {
  return bytes.starts_with(prefix) ? bytes.substr(prefix.size()) : bytes;
}

// Puts the mark at the start of out and returns where the text goes. out is not cleared first: the
// codecs write over a reused buffer without touching it twice.
size_t PutMark(std::string& out, std::string_view mark) {
  if (out.size() < mark.size()) out.resize(mark.size());
  mark.copy(out.data(), mark.size());
  return mark.size();
}

}  // namespace

void DecodeBytes(std::string_view bytes, uint32_t codePage, std::string& out) {
  switch (codePage) {
    case cpUTF16LE:
      return DecodeUtf16(WithoutPrefix(bytes, kUtf16LEBOM), false, out, 0);
    case cpUTF16BE:
      return DecodeUtf16(WithoutPrefix(bytes, kUtf16BEBOM), true, out, 0);
    case cpUTF32LE:
      return DecodeUtf32(WithoutPrefix(bytes, kUtf32LEBOM), false, out, 0);
    case cpUTF32BE:
      return DecodeUtf32(WithoutPrefix(bytes, kUtf32BEBOM), true, out, 0);
    case cpUTF7NoBOM:
    case cpUTF7:
      return DecodeUtf7(WithoutPrefix(bytes, kUtf7Signature), out, 0);
    case cpUTF8:
    case cpUTF8BOM:
      out.assign(WithoutPrefix(bytes, kUtf8BOM));
      return;
    default:
      break;
  }
  if (const TSingleByteCodePage* page = FindSingleByteCodePage(codePage)) {
    DecodeSingleByte(bytes, *page, out, 0);
  } else {
    out.assign(bytes);
  }
}

size_t EncodeText(std::string_view text, uint32_t codePage, bool writeBOM, std::string& out) {
  switch (codePage) {
    case cpUTF16LE:
      EncodeUtf16(text, false, out, writeBOM ? PutMark(out, kUtf16LEBOM) : 0);
      return 0;
    case cpUTF16BE:
      EncodeUtf16(text, true, out, writeBOM ? PutMark(out, kUtf16BEBOM) : 0);
      return 0;
    case cpUTF32LE:
      EncodeUtf32(text, false, out, writeBOM ? PutMark(out, kUtf32LEBOM) : 0);
      return 0;
    case cpUTF32BE:
      EncodeUtf32(text, true, out, writeBOM ? PutMark(out, kUtf32BEBOM) : 0);
      return 0;
    case cpUTF7NoBOM:
      EncodeUtf7(text, false, out, 0);
      return 0;
    case cpUTF7:
      EncodeUtf7(text, writeBOM, out, 0);
      return 0;
    case cpUTF8:
    case cpUTF8BOM:
      out.assign(writeBOM || codePage == cpUTF8BOM ? kUtf8BOM : std::string_view());
      out.append(text);
      return 0;
    default:
      break;
  }
  const TSingleByteCodePage* page = FindSingleByteCodePage(codePage);
  if (page == nullptr) {
    out.assign(text);
    return 0;
  }
  return EncodeSingleByte(text, *page,
                          LeavesOutUnheld(codePage) ? TUnmappable::LeaveOut : TUnmappable::Question, out, 0);
}

bool LeavesOutUnheld(uint32_t codePage) {
  return codePage >= cpWin1250 && codePage <= cpWin1253;
}

std::string LoadTextFromFile(const std::string& path, uint32_t codePage, TFileAccess& access) {
  TFileBytes file;
  access = file.Open(path);
  std::string text;
  if (access == TFileAccess::Ok) DecodeBytes(file.Bytes(), codePage, text);
  // A file cut short while it was read gave zeros for its lost tail: that text must not pass.
  if (access == TFileAccess::Ok && file.Changed()) {
    access = TFileAccess::Unreadable;
    text.clear();
  }
  return text;
}

std::string LoadTextFromFile(const std::string& path, uint32_t codePage) {
  TFileAccess access;
  return LoadTextFromFile(path, codePage, access);
}

std::string LoadTextFromFileAutoDetect(const std::string& path) {
  TFileBytes file;
  std::string text;
  if (file.Open(path) == TFileAccess::Ok) {
    DecodeBytes(file.Bytes(), DetectCodePageOfBytes(file.Bytes(), false), text);
  }
  return text;
}

namespace {

bool IsBinaryControl(uint32_t unit) {
  return unit < 0x20 && !(unit >= 9 && unit <= 13) && unit != 0x15 && unit != 0x1A;
}

// A character below U+0020 is a unit below 0x20 in UTF-16 and UTF-32 (surrogates and the mark
// never are), so the units tell without decoding the text.
template <size_t kUnit>
bool HasBinaryUnit(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i + kUnit <= bytes.size(); i += kUnit) {
    // Most units have a high byte: one look rules them out.
    if (p[i + (bigEndian ? kUnit - 1 : 0)] >= 0x20) continue;
    uint32_t unit = 0;
    for (size_t b = 0; b < kUnit; ++b) unit |= uint32_t{p[i + b]} << (8 * (bigEndian ? kUnit - 1 - b : b));
    if (IsBinaryControl(unit)) return true;
  }
  return false;
}

bool KeepsControlBytes(uint32_t codePage) {
  switch (codePage) {
    case cpASCII:
    case cpANSI:
    case cpUTF8:
    case cpUTF8BOM:
    case cpWin1250:
    case cpWin1251:
    case cpWin1252:
    case cpWin1253:
    case cpISO88591:
    case cpISO88592:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsBinaryContent(std::string_view bytes, uint32_t codePage, std::string& scratch) {
  // These decode a byte below 0x80 to itself and no other byte to a character below U+0020.
  if (KeepsControlBytes(codePage)) return IsBinaryText(bytes);
  if ((codePage == cpUTF16LE || codePage == cpUTF16BE) && bytes.size() % 2 == 0)
    return HasBinaryUnit<2>(bytes, codePage == cpUTF16BE);
  if ((codePage == cpUTF32LE || codePage == cpUTF32BE) && bytes.size() % 4 == 0)
    return HasBinaryUnit<4>(bytes, codePage == cpUTF32BE);
  DecodeBytes(bytes, codePage, scratch);
  return IsBinaryText(scratch);
}

bool IsBinaryFile(const std::string& path, uint32_t readAs) {
  TFileBytes file;
  if (file.Open(path) != TFileAccess::Ok) return false;
  const std::string_view bytes = file.Bytes();
  const uint32_t codePage = readAs != cpAutoDetect ? readAs : DetectCodePageOfBytes(bytes, false);
  switch (codePage) {
    case cpUTF16LE:
    case cpUTF16BE:
    case cpUTF32LE:
    case cpUTF32BE:
    case cpUTF7: {
      std::string scratch;
      return IsBinaryContent(bytes, codePage, scratch);
    }
    default:
      // Every other detected encoding keeps the bytes below 0x20 as they are and makes no new
      // ones (a signature has none), so the bytes tell without decoding a folder full of files.
      return IsBinaryText(bytes);
  }
}

bool SaveTextToFile(std::string_view text, const std::string& path, uint32_t codePage, bool writeBOM) {
  std::string bytes;
  EncodeText(text, codePage, writeBOM, bytes);
  return SaveBytesToFile(path, bytes) == TSaveResult::Ok;
}

}  // namespace kalvora
