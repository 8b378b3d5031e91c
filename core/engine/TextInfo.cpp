#include "core/engine/TextInfo.h"

#include <algorithm>
#include <limits>

#include "core/common/FileBytes.h"
#include "core/engine/ByteScan.h"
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
  // These three are their own UTF-8 as detected (ASCII holds no byte above 0x7F); decoding them
  // would only copy the file.
  std::string decoded;
  std::string_view text = bytes;
  if (CodePage == cpUTF8BOM) {
    text.remove_prefix(3);
  } else if (CodePage != cpASCII && CodePage != cpUTF8) {
    DecodeBytes(bytes, CodePage, decoded);
    text = decoded;
  }
  const TTextCounts counts = ScanText(text);
  if (counts.Binary) {
    CodePage = cpBinary;
    LineBreak = lbBinary;
    return false;
  }
  CharCount = Clamped(counts.Chars);
  WordCount = Clamped(counts.Words);
  LineBreak = DetectLineBreak(text);
  LineCount = text.empty() ? 0 : Clamped(CountLineBreaks(text, LineBreak) + 1);
  return true;
}

}  // namespace kalvora
