#include "core/engine/TextInfo.h"

#include <algorithm>
#include <limits>

#include "core/common/FileBytes.h"
#include "core/engine/ByteScan.h"
#include "core/engine/DecodedPieces.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {
namespace {

using namespace bytescan;

struct TTextCounts {
  bool Binary = false;
  int64_t Chars = 0;
  int64_t Words = 0;
};

// Binary test, code points and word ends in one pass: a code point is every byte that is not a
// UTF-8 continuation byte; a word ends where a separator (LF, CR, ".", "?", " ", "!") follows a
// byte that is none. All separators are ASCII, so bytes answer what characters would.
TTextCounts ScanText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  TLaneCounter continuations;
  TLaneCounter wordEnds;
  TBytes16 controls{};
  TBytes16 prevSeparators = Splat(0xFF);  // a separator at the very start ends no word
  size_t steps = 0;
  for (size_t i = 0; i < n; i += kLanes) {
    TBytes16 v;
    if (i + kLanes <= n) {
      Prefetch(p + i);
      v = Load(p + i);
      controls |= BinaryControls(v);
    } else {
      // The zero lanes behind a short load are controls themselves: only the real lanes count.
      v = LoadPart(p + i, n - i);
      if ((Bits(BinaryControls(v)) & ((1u << (n - i)) - 1)) != 0) return {true};
    }
    continuations.Add(Continuations(v));
    const TBytes16 separators = Eq(v, '\n') | Eq(v, '\r') | Eq(v, '.') | Eq(v, '?') | Eq(v, ' ') | Eq(v, '!');
    wordEnds.Add(separators & ~Back<1>(prevSeparators, separators));
    prevSeparators = separators;
    if (++steps == TLaneCounter::kMaxAdds) {
      if (Bits(controls) != 0) return {true};
      continuations.Flush();
      wordEnds.Flush();
      steps = 0;
    }
  }
  if (Bits(controls) != 0) return {true};
  return {false, static_cast<int64_t>(n - continuations.Total()), static_cast<int64_t>(wordEnds.Total())};
}

// What the counts of consecutive pieces of text add up to; every piece but the last ends after a
// line break, so no word, character or line break straddles two of them.
class TTextTally {
 public:
  // False once the text proved binary.
  bool Add(std::string_view piece) {
    const TTextCounts counts = ScanText(piece);
    if (counts.Binary) {
      binary_ = true;
      return false;
    }
    chars_ += counts.Chars;
    words_ += counts.Words;
    // The pieces before hold none of a newly found type.
    const uint32_t before = lineBreak_;
    DetectInPiece(lineBreak_, piece);
    if (lineBreak_ != before) lineBreaks_ = 0;
    if (lineBreak_ != lbNone) lineBreaks_ += CountLineBreaks(piece, lineBreak_);
    empty_ = empty_ && piece.empty();
    return true;
  }

  [[nodiscard]] bool Binary() const { return binary_; }
  [[nodiscard]] int64_t Chars() const { return chars_; }
  [[nodiscard]] int64_t Words() const { return words_; }
  [[nodiscard]] uint32_t LineBreak() const { return lineBreak_; }
  [[nodiscard]] int64_t Lines() const { return empty_ ? 0 : lineBreaks_ + 1; }

 private:
  bool binary_ = false;
  bool empty_ = true;
  int64_t chars_ = 0;
  int64_t words_ = 0;
  uint32_t lineBreak_ = lbNone;
  int64_t lineBreaks_ = 0;
};

// Whether the bytes decode piece by piece: a code page with a unit, and no unit cut off at the end.
bool DecodesInPieces(std::string_view bytes, uint32_t codePage) {
  const size_t unit = DecodeUnit(codePage);
  return unit != 0 && WithoutSignature(bytes, codePage).size() % unit == 0;
}

int32_t Clamped(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool TTextInfo::ReadInfo(const std::string& path) {
  TFileBytes file;
  const TFileAccess access = file.Open(path);
  if (access == TFileAccess::Missing) return false;
  if (access == TFileAccess::Ok) {
    const bool isText = ReadInfoOfBytes(file.Bytes());
    if (!file.Changed()) return isText;
  }
  // Unreadable, or cut short while it was read: nothing about it is known.
  *this = TTextInfo{.Tag = Tag};
  return false;
}

bool TTextInfo::ReadInfoOfBytes(std::string_view bytes) {
  *this = TTextInfo{.Tag = Tag};
  const TCodePageAndBOM detected = DetectCodePageAndBOMOfBytes(bytes);
  CodePage = detected.CodePage;
  HasBOM = detected.HasBOM;
  // These three are their own UTF-8 as detected (ASCII holds no byte above 0x7F); the others are
  // decoded piece by piece, so a file of gigabytes costs no decoded copy of itself.
  TTextTally tally;
  if (CodePage == cpUTF8BOM) {
    tally.Add(bytes.substr(3));
  } else if (CodePage == cpASCII || CodePage == cpUTF8) {
    tally.Add(bytes);
  } else if (DecodesInPieces(bytes, CodePage)) {
    std::string piece;
    ForEachDecodedPieceOf(WithoutSignature(bytes, CodePage), CodePage, piece,
                          [&tally](std::string_view text) { return tally.Add(text); });
  } else {
    std::string decoded;
    DecodeBytes(bytes, CodePage, decoded);
    tally.Add(decoded);
  }
  if (tally.Binary()) {
    CodePage = cpBinary;
    LineBreak = lbBinary;
    return false;
  }
  CharCount = Clamped(tally.Chars());
  WordCount = Clamped(tally.Words());
  LineBreak = tally.LineBreak();
  LineCount = Clamped(tally.Lines());
  return true;
}

}  // namespace kalvora
