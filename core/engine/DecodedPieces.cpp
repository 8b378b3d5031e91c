/*
 * Cuts source bytes and decoded text into pieces that end at safe points, and sends each source
 * piece to the codec of its code page. ForEachDecodedPieceFrom asks SourcePieceEnd where a source
 * piece ends, decodes it with DecodePiece and cuts the result with LastLineEnd. DetectInPiece
 * folds each piece's line-break type into one value kept by the caller.
 */
#include "core/engine/DecodedPieces.h"

#include <cstring>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/SingleByteCodePages.h"
#include "core/engine/Utf16Codec.h"
#include "core/engine/Utf32Codec.h"

namespace kalvora {

// 0 stands for a code page with no piece decoder here, which callers decode whole.
size_t DecodeUnit(uint32_t codePage) {
  switch (codePage) {
    case cpUTF16LE:
    case cpUTF16BE:
      return 2;
    case cpUTF32LE:
    case cpUTF32BE:
      return 4;
    default:
      return FindSingleByteCodePage(codePage) != nullptr ? 1 : 0;
  }
}

std::string_view WithoutSignature(std::string_view bytes, uint32_t codePage) {
  std::string_view mark;
  switch (codePage) {
    case cpUTF16LE:
      mark = "\xFF\xFE";
      break;
    case cpUTF16BE:
      mark = "\xFE\xFF";
      break;
    case cpUTF32LE:
      mark = {"\xFF\xFE\x00\x00", 4};
      break;
    case cpUTF32BE:
      mark = {"\x00\x00\xFE\xFF", 4};
      break;
    default:
      break;
  }
  return bytes.starts_with(mark) ? bytes.substr(mark.size()) : bytes;
}

size_t SourcePieceEnd(std::string_view bytes, size_t from, uint32_t codePage) {
  if (bytes.size() - from <= kDecodePieceBytes) return bytes.size();
  size_t end = from + kDecodePieceBytes;
  if (codePage == cpUTF16LE || codePage == cpUTF16BE) {
    const auto* unit = reinterpret_cast<const uint8_t*>(bytes.data()) + end - 2;
    // The high byte of the last 2-byte unit (the second byte in little endian) of D8-DB starts a
    // surrogate pair whose low half lies beyond. For a 300000-byte UTF-16 source with such a unit
    // at 262142, the piece ends at 262142 instead of 262144.
    if (((codePage == cpUTF16BE ? unit[0] : unit[1]) & 0xFC) == 0xD8) end -= 2;
  }
  return end;
}

void DecodePiece(std::string_view bytes, uint32_t codePage, std::string& out, size_t at) {
  switch (codePage) {
    case cpUTF16LE:
    case cpUTF16BE:
      return DecodeUtf16Piece(bytes, codePage == cpUTF16BE, out, at);
    case cpUTF32LE:
    case cpUTF32BE:
      return DecodeUtf32(bytes, codePage == cpUTF32BE, out, at);
    default:
      return DecodeSingleBytePiece(bytes, *FindSingleByteCodePage(codePage), out, at);
  }
}

size_t TextPieceEnd(std::string_view text, size_t from) {
  if (text.size() - from <= kTextPieceBytes) return text.size();
  const char* begin = text.data() + from;
  if (const void* lf = memrchr(begin, '\n', kTextPieceBytes))
    return static_cast<const char*>(lf) - text.data() + 1;
  // Without an LF, the last CR not followed by LF ends the piece. cr[1] stays inside the text,
  // since the search covers only the first kTextPieceBytes bytes of a longer text. A CR followed
  // by LF can only be the last searched byte, and the search then goes on before it.
  for (size_t n = kTextPieceBytes; n > 0;) {
    const auto* cr = static_cast<const char*>(memrchr(begin, '\r', n));
    if (cr == nullptr) break;
    if (cr[1] != '\n') return cr - text.data() + 1;
    n = static_cast<size_t>(cr - begin);
  }
  return text.size();
}

// The view may point into scratch, so it lasts only until scratch is used again.
std::string_view TextPieceOf(const TFileBytes& file, size_t offset, size_t rest, std::string& scratch) {
  return TextPieceFrom([&](size_t at, size_t length) { return file.Piece(at, length, scratch); }, offset,
                       rest);
}

size_t LastLineEnd(std::string_view text, size_t from) {
  const char* begin = text.data() + from;
  const size_t length = text.size() - from;
  if (const void* lf = memrchr(begin, '\n', length)) return static_cast<const char*>(lf) - text.data() + 1;
  if (length < 2) return 0;
  // The final byte is left out because the LF of a later piece may follow it: "ab\rc\r" from 0 has
  // no LF, the search covers "ab\rc" and gives 3.
  const void* cr = memrchr(begin, '\r', length - 1);
  return cr == nullptr ? 0 : static_cast<const char*>(cr) - text.data() + 1;
}

// The type of the piece or the type before it, whichever detection names for the two side by
// side. CR LF comes first, so nothing changes after it.
void DetectInPiece(uint32_t& found, std::string_view piece) {
  if (found == lbCRLF) return;
  const uint32_t type = DetectLineBreak(piece);
  if (found == lbNone || type == lbNone || found == type) {
    found = found == lbNone ? type : found;
    return;
  }
  // Two different types: detection runs on one break of each, separated by a space, and its answer
  // becomes found.
  std::string both(GetLineBreakChars(found));
  both += ' ';
  both += GetLineBreakChars(type);
  found = DetectLineBreak(both);
}

}  // namespace kalvora
