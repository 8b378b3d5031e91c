// Decoding a source piece by piece instead of whole: the pieces end after a line break, so what
// is learnt of each (counts, line-break type) adds up to what the whole text would give, and no
// more than a piece of decoded text is alive at once however large the file is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/common/FileBytes.h"

namespace kalvora {

// Source bytes decoded in one step: small enough to stay in the cache, large enough that the
// calls cost nothing.
inline constexpr size_t kDecodePieceBytes = size_t{256} << 10;

// The source bytes a piece of a piece-by-piece decode is cut at a multiple of; 0 for a code page
// decoded only whole (UTF-7 carries its state across the bytes, the others decode as they are).
size_t DecodeUnit(uint32_t codePage);
// The bytes behind the byte order mark of a UTF-16 or UTF-32 identifier.
std::string_view WithoutSignature(std::string_view bytes, uint32_t codePage);
// Where the source piece that starts at from ends: kDecodePieceBytes on (a multiple of every
// unit), one unit earlier when that would part a UTF-16 surrogate pair, or the end of the source.
size_t SourcePieceEnd(std::string_view bytes, size_t from, uint32_t codePage);
// Decodes a piece (of a code page with a DecodeUnit) into out from position at on.
void DecodePiece(std::string_view bytes, uint32_t codePage, std::string& out, size_t at);
// Where decoded text that more text follows can be cut: after its last LF, or its last CR but the
// final one (whose LF may follow); 0 when neither lies at or after from.
size_t LastLineEnd(std::string_view text, size_t from);
// Detection over consecutive pieces that no CR LF straddles: found becomes the type detection
// names for the text so far. Whenever it changes, the pieces before hold none of the new type.
void DetectInPiece(uint32_t& found, std::string_view piece);

// Text goes through the engine in pieces (decoded, converted, encoded, counted): small enough to
// stay in the cache, large enough that the calls cost nothing. A whole converted or encoded copy
// would cost about as much fresh memory as the copy to the file itself.
inline constexpr size_t kTextPieceBytes = size_t{256} << 10;

// Where the piece of text that starts at from ends: right after the last LF, or CR not followed by
// LF, within kTextPieceBytes; without one, at the end of the text. Such a piece never ends inside a
// line break or a character, and no codec carries state across its end (a line break is written
// as itself, which also closes a UTF-7 run).
size_t TextPieceEnd(std::string_view text, size_t from);
// The piece of text that starts at offset, rest bytes of text from there, cut as TextPieceEnd
// cuts it; fetch(offset, length) gives the bytes. Empty when the source lost them.
template <typename TFetch>
std::string_view TextPieceFrom(TFetch&& fetch, size_t offset, size_t rest) {
  // One byte more than a piece, so that a CR at its end sees whether LF follows.
  std::string_view window = fetch(offset, std::min(rest, kTextPieceBytes + 1));
  size_t end = TextPieceEnd(window, 0);
  if (end == window.size() && end < rest) {
    // No line end in reach: the piece is the rest of the text.
    window = fetch(offset, rest);
    end = window.size();
  }
  return window.substr(0, end);
}
// TextPieceFrom of a file, copied out into scratch when the file is mapped.
std::string_view TextPieceOf(const TFileBytes& file, size_t offset, size_t rest, std::string& scratch);

// Calls take(piece) with the decoded bytes (without signature) in consecutive pieces that end after
// a line break (the last at the end) until take returns false; false then. buffer is reused.
// fetch(at, length) gives the source bytes [at, at + length) of the size bytes; fewer only when the
// source lost them, which ends the pieces early.
template <typename TFetch, typename TTake>
bool ForEachDecodedPieceFrom(size_t size, uint32_t codePage, std::string& buffer, TFetch&& fetch,
                             TTake&& take) {
  buffer.clear();
  size_t at = 0;
  do {
    // One byte more than a piece, so that SourcePieceEnd sees whether more follows.
    const size_t wanted = std::min(size - at, kDecodePieceBytes + 1);
    const std::string_view window = fetch(at, wanted);
    if (window.size() < wanted) return true;
    const size_t end = SourcePieceEnd(window, 0, codePage);
    const size_t kept = buffer.size();
    DecodePiece(window.substr(0, end), codePage, buffer, kept);
    at += end;
    const bool last = at == size;
    // What is kept holds no line break but a final CR, so the search starts there.
    const size_t cut = last ? buffer.size() : LastLineEnd(buffer, kept > 0 ? kept - 1 : 0);
    if (cut == 0 && !last) continue;
    if (!take(std::string_view(buffer).substr(0, cut))) return false;
    buffer.erase(0, cut);
  } while (at < size);
  return true;
}

template <typename TTake>
bool ForEachDecodedPieceOf(std::string_view bytes, uint32_t codePage, std::string& buffer, TTake&& take) {
  return ForEachDecodedPieceFrom(
      bytes.size(), codePage, buffer, [bytes](size_t at, size_t length) { return bytes.substr(at, length); },
      std::forward<TTake>(take));
}

}  // namespace kalvora
