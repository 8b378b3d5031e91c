#include "core/engine/TextInfo.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/engine/ByteScan.h"
#include "core/engine/DecodedPieces.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextClassifier.h"
#include "core/engine/TextCodecs.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {
namespace {

using namespace bytescan;

struct TTextCounts {
  bool Binary = false;
  int64_t Chars = 0;
  int64_t Words = 0;
};

#if defined(KALVORA_VECTOR_STEPS)
// ScanText's steps of 64 bytes from i on, while 64 bytes are left: i is moved on, the counts and
// whether the last byte was a separator are carried. False when the text is binary.
KALVORA_TARGET_AVX512 bool ScanStepsAvx512(const char* p, size_t n, size_t& i, int64_t& continuations,
                                           int64_t& wordEnds, bool& lastSeparator) {
  uint64_t before = lastSeparator ? 1 : 0;
  // The counts of a binary text are not used: its controls are tested once, at the end.
  __m512i controls = _mm512_setzero_si512();
  for (; i + 64 <= n; i += 64) {
    const __m512i v = _mm512_loadu_si512(p + i);
    controls = _mm512_or_si512(controls, codec::BinaryControlBitsAvx512(v));
    continuations += std::popcount(_mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(-64)));
    uint64_t separators = 0;
    for (const char c : {'\n', '\r', '.', '?', ' ', '!'})
      separators |= _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
    wordEnds += std::popcount(separators & ~((separators << 1) | before));
    before = separators >> 63;
  }
  lastSeparator = before != 0;
  return _mm512_movepi8_mask(controls) == 0;
}
#endif

// Binary test, code points and word ends in one pass: a code point is every byte that is not a
// UTF-8 continuation byte; a word ends where a separator (LF, CR, ".", "?", " ", "!") follows a
// byte that is none. All separators are ASCII, so bytes answer what characters would.
TTextCounts ScanText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  int64_t vectorContinuations = 0;
  int64_t vectorWordEnds = 0;
  bool lastSeparator = true;  // a separator at the very start ends no word
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512 &&
      !ScanStepsAvx512(p, n, i, vectorContinuations, vectorWordEnds, lastSeparator))
    return {true};
#endif
  TLaneCounter continuations;
  TLaneCounter wordEnds;
  TBytes16 controls{};
  TBytes16 prevSeparators = Splat(lastSeparator ? 0xFF : 0);
  size_t steps = 0;
  for (; i < n; i += kLanes) {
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
  return {false, static_cast<int64_t>(n - continuations.Total()) - vectorContinuations,
          static_cast<int64_t>(wordEnds.Total()) + vectorWordEnds};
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

  // The counts of this text followed by next, which begins after a line break of this one: no
  // word, character or line break straddles the two. Only when their line-break types agree or
  // one has none; otherwise the types ranked side by side decide which breaks count.
  [[nodiscard]] bool Append(const TTextTally& next) {
    if (lineBreak_ != lbNone && next.lineBreak_ != lbNone && lineBreak_ != next.lineBreak_) return false;
    binary_ = binary_ || next.binary_;
    empty_ = empty_ && next.empty_;
    chars_ += next.chars_;
    words_ += next.words_;
    if (lineBreak_ == lbNone) lineBreak_ = next.lineBreak_;
    lineBreaks_ += next.lineBreaks_;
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

struct TTallied {
  TCodePageAndBOM Detected;
  TTextTally Tally;
};

// The counts of the bytes decoded as codePage, without their signature, piece by piece; fetch(at,
// length) gives the bytes.
template <typename TFetch>
void TallyDecoded(size_t size, uint32_t codePage, TTextTally& tally, TFetch&& fetch) {
  std::string piece;
  ForEachDecodedPieceFrom(size, codePage, piece, std::forward<TFetch>(fetch),
                          [&tally](std::string_view text) { return tally.Add(text); });
}

TTallied TallyBytes(std::string_view bytes) {
  TTallied tallied{DetectCodePageAndBOMOfBytes(bytes), {}};
  const uint32_t codePage = tallied.Detected.CodePage;
  // These three are their own UTF-8 as detected (ASCII holds no byte above 0x7F); the others are
  // decoded piece by piece, so a file of gigabytes costs no decoded copy of itself.
  if (codePage == cpUTF8BOM) {
    tallied.Tally.Add(bytes.substr(3));
  } else if (codePage == cpASCII || codePage == cpUTF8) {
    tallied.Tally.Add(bytes);
  } else if (DecodesInPieces(bytes, codePage)) {
    const std::string_view text = WithoutSignature(bytes, codePage);
    TallyDecoded(text.size(), codePage, tallied.Tally,
                 [text](size_t at, size_t length) { return text.substr(at, length); });
  } else {
    std::string decoded;
    DecodeBytes(bytes, codePage, decoded);
    tallied.Tally.Add(decoded);
  }
  return tallied;
}

// Tallies the text [from, to) piece by piece, fetch(at, length) giving its bytes; to is the end
// or follows a line break. With a classifier, stops where the bytes fail to be UTF-8.
template <typename TFetch>
void TallyText(TFetch&& fetch, size_t from, size_t to, TTextTally& tally, TTextClassifier* classifier) {
  for (size_t at = from; at < to;) {
    const std::string_view piece = TextPieceFrom(fetch, at, to - at);
    if (piece.empty()) return;
    if (classifier != nullptr) {
      classifier->Feed(piece);
      if (classifier->Failed()) return;
    }
    if (!tally.Add(piece)) return;
    at += piece.size();
  }
}

// A text without signature read as UTF-8: its counts and, while it holds, its classification.
struct TUtf8Tally {
  TTextTally Tally;
  TTextClassifier Classifier;
  bool Failed = false;  // not UTF-8 by pattern: the counts are not those of the text
  uint32_t CodePage = cpUTF8;

  template <typename TFetch>
  void Run(TFetch&& fetch, size_t from, size_t to) {
    TallyText(fetch, from, to, Tally, &Classifier);
    Failed = Classifier.Failed();
    if (!Failed && !Tally.Binary()) {
      CodePage = Classifier.Finish();
      Failed = CodePage == cpANSI;
    }
  }
};

// From this size on, a text without signature is tallied in two halves side by side, one per
// processor, instead of one thread copying and scanning all of it.
constexpr size_t kHalvesFrom = size_t{4} << 20;
// How far beyond the middle a line break to split at is looked for.
constexpr size_t kSplitSearch = size_t{64} << 10;

// The tally of a large text without signature in two halves, split after a line break near its
// middle: no character, word or line break straddles the split, and a text is UTF-8 by pattern
// exactly when both halves are (the split follows an ASCII byte). The halves are taken in order,
// so a binary or non-UTF-8 first half decides as a walk from the front would. Nothing when the
// text cannot be split or the halves' line-break types differ: a walk from the front ranks those.
std::optional<TUtf8Tally> TallyInHalves(const TFileBytes& file) {
  const size_t size = file.Bytes().size();
  if (size < kHalvesFrom || std::thread::hardware_concurrency() < 2) return std::nullopt;
  std::string scratch;
  const std::string_view around = file.PieceAt(size / 2, kSplitSearch, scratch);
  const void* lf = std::memchr(around.data(), '\n', around.size());
  if (lf == nullptr) return std::nullopt;
  const size_t split = size / 2 + static_cast<size_t>(static_cast<const char*>(lf) - around.data()) + 1;
  auto fetchInto = [&file](std::string& into) {
    return [&file, &into](size_t at, size_t length) { return file.PieceAt(at, length, into); };
  };
  TUtf8Tally first;
  TUtf8Tally second;
  std::thread helper;
  try {
    helper = std::thread([&] {
      std::string own;
      second.Run(fetchInto(own), split, size);
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  first.Run(fetchInto(scratch), 0, split);
  helper.join();
  if (first.Failed || first.Tally.Binary()) return first;
  if (second.Failed || second.Tally.Binary()) return second;
  if (!first.Tally.Append(second.Tally)) return std::nullopt;
  first.CodePage = first.CodePage == cpUTF8 || second.CodePage == cpUTF8 ? cpUTF8 : cpASCII;
  return first;
}

// TallyBytes of a mapped file, which is read in pieces copied out of it instead: touching the
// mapping costs more than the copy. Without a signature the bytes are classified as they are
// counted as UTF-8; only a file that turns out not to be UTF-8 is read once more, decoded.
TTallied TallyMappedFile(const TFileBytes& file) {
  const std::string_view bytes = file.Bytes();  // only its first bytes are looked at
  std::string scratch;
  auto fetchFrom = [&file, &scratch](size_t offset) {
    return [&file, &scratch, offset](size_t at, size_t length) {
      return file.Piece(offset + at, length, scratch);
    };
  };
  TTallied tallied;
  if (HasSignature(bytes)) {
    tallied.Detected = DetectCodePageAndBOMOfBytes(bytes);
    const uint32_t codePage = tallied.Detected.CodePage;
    if (codePage == cpUTF8BOM) {
      TallyText(fetchFrom(0), 3, bytes.size(), tallied.Tally, nullptr);
    } else if (DecodesInPieces(bytes, codePage)) {
      const std::string_view text = WithoutSignature(bytes, codePage);
      TallyDecoded(text.size(), codePage, tallied.Tally, fetchFrom(bytes.size() - text.size()));
    } else {
      tallied = TallyBytes(bytes);
    }
    return tallied;
  }
  std::optional<TUtf8Tally> utf8 = TallyInHalves(file);
  if (!utf8) {
    utf8.emplace();
    utf8->Run(fetchFrom(0), 0, bytes.size());
  }
  tallied.Tally = utf8->Tally;
  // A binary file is binary in any of the three: they keep the bytes below 0x80.
  if (tallied.Tally.Binary()) return tallied;
  tallied.Detected.CodePage = utf8->Failed ? cpANSI : utf8->CodePage;
  if (utf8->Failed) {
    tallied.Tally = {};
    TallyDecoded(bytes.size(), cpANSI, tallied.Tally, fetchFrom(0));
  }
  return tallied;
}

// Fills info from the counts; true for a text file.
bool Take(TTextInfo& info, const TTallied& tallied) {
  info = TTextInfo{.Tag = info.Tag};
  info.CodePage = tallied.Detected.CodePage;
  info.HasBOM = tallied.Detected.HasBOM;
  const TTextTally& tally = tallied.Tally;
  if (tally.Binary()) {
    info.CodePage = cpBinary;
    info.LineBreak = lbBinary;
    return false;
  }
  info.CharCount = Clamped(tally.Chars());
  info.WordCount = Clamped(tally.Words());
  info.LineBreak = tally.LineBreak();
  info.LineCount = Clamped(tally.Lines());
  return true;
}

}  // namespace

bool TTextInfo::ReadInfo(const std::string& path) {
  TFileBytes file;
  const TFileAccess access = file.Open(path);
  if (access == TFileAccess::Missing) return false;
  if (access == TFileAccess::Ok) {
    const bool isText = ReadInfoOfFile(file);
    if (!file.Changed()) return isText;
  }
  // Unreadable, or cut short while it was read: nothing about it is known.
  *this = TTextInfo{.Tag = Tag};
  return false;
}

bool TTextInfo::ReadInfoOfBytes(std::string_view bytes) {
  return Take(*this, TallyBytes(bytes));
}

bool TTextInfo::ReadInfoOfFile(const TFileBytes& file) {
  return file.Mapped() ? Take(*this, TallyMappedFile(file)) : ReadInfoOfBytes(file.Bytes());
}

}  // namespace kalvora
