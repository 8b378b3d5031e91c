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

}  // namespace

void DecodeBytes(std::string_view bytes, uint32_t codePage, std::string& out) {
  out.clear();
  switch (codePage) {
    case cpUTF16LE:
      return AppendUtf8FromUtf16(WithoutPrefix(bytes, kUtf16LEBOM), false, out);
    case cpUTF16BE:
      return AppendUtf8FromUtf16(WithoutPrefix(bytes, kUtf16BEBOM), true, out);
    case cpUTF32LE:
      return AppendUtf8FromUtf32(WithoutPrefix(bytes, kUtf32LEBOM), false, out);
    case cpUTF32BE:
      return AppendUtf8FromUtf32(WithoutPrefix(bytes, kUtf32BEBOM), true, out);
    case cpUTF7NoBOM:
    case cpUTF7:
      return AppendUtf8FromUtf7(WithoutPrefix(bytes, kUtf7Signature), out);
    case cpUTF8:
    case cpUTF8BOM:
      out.assign(WithoutPrefix(bytes, kUtf8BOM));
      return;
    default:
      break;
  }
  if (const TSingleByteCodePage* page = FindSingleByteCodePage(codePage)) {
    AppendUtf8FromSingleByte(bytes, *page, out);
  } else {
    out.assign(bytes);
  }
}

void EncodeText(std::string_view text, uint32_t codePage, bool writeBOM, std::string& out) {
  out.clear();
  switch (codePage) {
    case cpUTF16LE:
      if (writeBOM) out.assign(kUtf16LEBOM);
      return AppendUtf16FromUtf8(text, false, out);
    case cpUTF16BE:
      if (writeBOM) out.assign(kUtf16BEBOM);
      return AppendUtf16FromUtf8(text, true, out);
    case cpUTF32LE:
      if (writeBOM) out.assign(kUtf32LEBOM);
      return AppendUtf32FromUtf8(text, false, out);
    case cpUTF32BE:
      if (writeBOM) out.assign(kUtf32BEBOM);
      return AppendUtf32FromUtf8(text, true, out);
    case cpUTF7NoBOM:
      return AppendUtf7FromUtf8(text, false, out);
    case cpUTF7:
      return AppendUtf7FromUtf8(text, writeBOM, out);
    case cpUTF8:
    case cpUTF8BOM:
      if (writeBOM || codePage == cpUTF8BOM) out.assign(kUtf8BOM);
      out.append(text);
      return;
    default:
      break;
  }
  const TSingleByteCodePage* page = FindSingleByteCodePage(codePage);
  if (page == nullptr) {
    out.assign(text);
    return;
  }
  const bool windowsTable = codePage >= cpWin1250 && codePage <= cpWin1253;
  AppendSingleByteFromUtf8(text, *page, windowsTable ? TUnmappable::LeaveOut : TUnmappable::Question, out);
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

bool IsBinaryFile(const std::string& path) { return IsBinaryText(LoadTextFromFileAutoDetect(path)); }

bool SaveTextToFile(std::string_view text, const std::string& path, uint32_t codePage, bool writeBOM) {
  std::string bytes;
  EncodeText(text, codePage, writeBOM, bytes);
  return SaveBytesToFile(path, bytes) == TSaveResult::Ok;
}

}  // namespace kalvora
