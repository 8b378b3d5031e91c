#include "core/engine/LineBreaks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/common/TextRules.h"
#include "core/engine/ByteScan.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {
namespace {

using namespace bytescan;

struct TLineBreakNames {
  uint32_t LineBreak;
  std::string_view Chars;
  const char* Display;
  const char* Iso;
};

constexpr TLineBreakNames kTypes[] = {
    {lbCRLF, "\r\n", "CRLF - Windows, DOS, OS/2, CP/M, TOS (U+000D + U+000A)", "CRLF"},
    {lbLF, "\n", "LF - Unix, Linux, macOS, Mac OS X, AmigaOS, BSD (U+000A)", "LF"},
    {lbCR, "\r", "CR - Classic Mac OS, Apple II, Commodore (U+000D)", "CR"},
    {lbNL, "\x15", "NL - AIX OS, IBM Mainframe Systems, OS/390 (U+0015)", "NL"},
    {lbFF, "\x0C", "FF - Unicode Form Feed (U+000C)", "FF"},
    {lbNEL, "\xC2\x85", "NEL - Unicode New Line (U+0085)", "NEL"},
    {lbLS, "\xE2\x80\xA8", "LS - Unicode Line Seperator (U+2028)", "LS"},
    {lbPS, "\xE2\x80\xA9", "PS - Unicode Paragraph Separator (U+2029)", "PS"},
    {lbVT, "\x0B", "VT - Vertical Tab (U+000B)", "VT"},
};

struct TInstructionNames {
  uint32_t LineBreak;
  const char* Display;
  const char* Keyword;
};

constexpr TInstructionNames kInstructions[] = {
    {lbAutoDetect, "Auto Detect", "AUTO"},
    {lbKeep, "Keep", "KEEP"},
    {lbSystem, "System", "SYSTEM"},
    {lbBinary, "BINARY", "BINARY"},
};

// The keyword of an unknown value really is spelled this way; settings files carry it.
constexpr const char* kUnknownKeyword = "UNKOWN";
constexpr const char* kUnknownDisplay = "Unknown";
constexpr std::string_view kCRLF = "\r\n";

const TLineBreakNames* TypeOf(uint32_t lineBreak) {
  for (const auto& type : kTypes) {
    if (type.LineBreak == lineBreak) return &type;
  }
  return nullptr;
}

const TInstructionNames* InstructionOf(uint32_t lineBreak) {
  for (const auto& instruction : kInstructions) {
    if (instruction.LineBreak == lineBreak) return &instruction;
  }
  return nullptr;
}

struct TNameForm {
  std::string_view Form;
  uint32_t LineBreak;
};

constexpr TNameForm kForms[] = {
    {"VT", lbVT},
    {"SYSTEM", lbSystem},
    {"PS", lbPS},
    {"NL", lbNL},
    {"NEL", lbNEL},
    {"LS", lbLS},
    {"LF", lbLF},
    {"KEEP", lbKeep},
    {"FF", lbFF},
    {"CRLF", lbCRLF},
    {"CR", lbCR},
    {"BINARY", lbBinary},
    {"AUTODETECT", lbAutoDetect},
    {"AUTO", lbAutoDetect},
};

// All ones in the lanes of the 16 bytes at p where the N bytes of needle start; reads N - 1 bytes
// beyond them.
template <size_t N>
TBytes16 StartsAt(const char* p, const uint8_t* needle) {
  TBytes16 matches = Eq(Load(p), needle[0]);
  for (size_t k = 1; k < N; ++k) matches &= Eq(Load(p + k), needle[k]);
  return matches;
}

// A line break's characters compared at every lane of a 16-byte step. They are 1 to 3 bytes,
// none of them 0, and no end of them is also their beginning, so matches never overlap.
class TNeedle {
 public:
  explicit TNeedle(std::string_view chars) : size_(chars.size()) {
    for (size_t i = 0; i < size_; ++i) bytes_[i] = static_cast<uint8_t>(chars[i]);
  }
  [[nodiscard]] size_t Size() const { return size_; }
  [[nodiscard]] const uint8_t* Bytes() const { return bytes_; }

  [[nodiscard]] TBytes16 MatchesAt(const char* p) const {
    switch (size_) {
      case 1:
        return StartsAt<1>(p, bytes_);
      case 2:
        return StartsAt<2>(p, bytes_);
      default:
        return StartsAt<3>(p, bytes_);
    }
  }

  // Calls onStep(offset, matches) for every 16-byte step of text, in order; matches has all ones
  // in the lanes where the needle starts. Stops early when onStep returns false.
  template <typename F>
  void Scan(std::string_view text, F&& onStep) const {
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    for (; i + kLanes + size_ - 1 <= n; i += kLanes) {
      Prefetch(p + i);
      if (!onStep(i, MatchesAt(p + i))) return;
    }
    // The rest (fewer than 16 + 2 bytes) from a zero-filled copy: zero never belongs to a
    // needle, so no match reaches into the filling.
    char rest[3 * kLanes] = {};
    if (i < n) std::memcpy(rest, p + i, n - i);
    for (size_t j = 0; i + j < n; j += kLanes) {
      if (!onStep(i + j, MatchesAt(rest + j))) return;
    }
  }

 private:
  uint8_t bytes_[3] = {};
  size_t size_;
};

bool Contains(std::string_view text, std::string_view chars) {
  if (chars.size() == 1) return std::memchr(text.data(), chars[0], text.size()) != nullptr;
  bool found = false;
  TNeedle(chars).Scan(text, [&](size_t, TBytes16 matches) {
    found = Bits(matches) != 0;
    return !found;
  });
  return found;
}

#if defined(KALVORA_VECTOR_STEPS)
// Counts the needle's matches that start in the 64-byte steps from the start of the text, while
// the needle's bytes of a step are all inside it; returns where the steps ended.
KALVORA_TARGET_AVX512 size_t CountStepsAvx512(const char* p, size_t n, const TNeedle& needle,
                                              int64_t& count) {
  const size_t size = needle.Size();
  const uint8_t* bytes = needle.Bytes();
  size_t i = 0;
  for (; i + 64 + size - 1 <= n; i += 64) {
    uint64_t matches =
        _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + i), _mm512_set1_epi8(static_cast<char>(bytes[0])));
    for (size_t k = 1; k < size; ++k)
      matches &= _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + i + k),
                                        _mm512_set1_epi8(static_cast<char>(bytes[k])));
    count += std::popcount(matches);
  }
  return i;
}

// Replaces every byte read by the two bytes written, 32 bytes a step, while 32 bytes are left;
// returns where it stopped, o advanced. Each byte goes to a 16-bit lane, the one read becomes the
// two written, and the empty high bytes of the other lanes are left out.
KALVORA_TARGET_AVX512 const char* WidenSinglesAvx512(const char* p, const char* end, uint8_t read,
                                                     const char* written, char*& o) {
  const __m512i pair = _mm512_set1_epi16(static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint8_t>(written[0]) | static_cast<uint8_t>(written[1]) << 8)));
  for (; end - p >= 32; p += 32) {
    const __m512i wide = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    const __m512i lanes =
        _mm512_mask_mov_epi16(wide, _mm512_cmpeq_epi16_mask(wide, _mm512_set1_epi16(read)), pair);
    // The second byte written is never 0, so the high bytes that are not 0 are the ones to keep.
    const uint64_t kept =
        0x5555555555555555ull | (_mm512_test_epi8_mask(lanes, lanes) & 0xAAAAAAAAAAAAAAAAull);
    _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(kept, lanes));
    o += std::popcount(kept);
  }
  return p;
}

// Replaces every pair of bytes (first, second) by the byte written, 64 bytes a step, while more
// than 64 bytes are left; returns where it stopped, o advanced. Pairs never overlap (no line break
// ends with its first byte), so each one found is replaced whole: its first byte becomes the one
// written and its second is left out, also when that one opens the next step.
KALVORA_TARGET_AVX512 const char* ReplacePairsAvx512(const char* p, const char* end, const uint8_t* pair,
                                                     uint8_t written, char*& o) {
  const __m512i first = _mm512_set1_epi8(static_cast<char>(pair[0]));
  const __m512i second = _mm512_set1_epi8(static_cast<char>(pair[1]));
  const __m512i replacement = _mm512_set1_epi8(static_cast<char>(written));
  uint64_t carried = 0;  // the second byte of a pair that started in the last byte of the step before
  while (end - p > 64) {
    const __m512i bytes = _mm512_loadu_si512(p);
    const uint64_t pairs =
        _mm512_cmpeq_epi8_mask(bytes, first) & _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + 1), second);
    const uint64_t dropped = (pairs << 1) | carried;
    carried = pairs >> 63;
    _mm512_storeu_si512(
        o, _mm512_maskz_compress_epi8(~dropped, _mm512_mask_mov_epi8(bytes, pairs, replacement)));
    o += 64 - std::popcount(dropped);
    p += 64;
  }
  return p + carried;
}
#endif

// Copies text with every match of a needle replaced, 64 bytes per step: a step stores whole
// 64-byte runs and moves the output on only by the bytes that belong to the result, so it needs
// no branch per byte or per length, only one per match. The output needs kSlack bytes of room
// behind the result; the room is the string's size (its old content is overwritten, never read),
// grown a step ahead of the input so that pages never written are never touched.
template <size_t kReadSize>
class TReplacer {
 public:
  TReplacer(const TNeedle& read, std::string_view write, std::string& out)
      : read_(read.Bytes()), writeSize_(write.size()), out_(out) {
    std::memcpy(write_, write.data(), writeSize_);
  }

  void Run(std::string_view text) {
    out_.reserve(Most(text.size()) + kSlack);
    base_ = out_.data();
    o_ = base_;
    const char* p = text.data();
    const char* const end = p + text.size();
#if defined(KALVORA_VECTOR_STEPS)
    if (kReadSize == 2 && writeSize_ == 1 && codec::VectorLevel() == codec::TVectorLevel::Avx512) {
      EnsureRoom(text.size());
      p = ReplacePairsAvx512(p, end, read_, static_cast<uint8_t>(write_[0]), o_);
    }
    if (kReadSize == 1 && writeSize_ == 2 && codec::VectorLevel() == codec::TVectorLevel::Avx512) {
      // Room slice by slice, as the output grows: room for the worst case, twice the text, would
      // be filled with zeros first.
      while (end - p >= 32) {
        const char* const sliceEnd = p + std::min(kGrowStep, static_cast<size_t>(end - p));
        EnsureRoom(static_cast<size_t>(sliceEnd - p));
        p = WidenSinglesAvx512(p, sliceEnd, read_[0], write_, o_);
      }
    }
#endif
    const char* roomFor = p;
    // Steps start at least two steps before the end, so that every load stays inside the text.
    while (end - p >= static_cast<ptrdiff_t>(2 * kStep)) {
      if (p >= roomFor) {
        const size_t ahead = std::min(kGrowStep, static_cast<size_t>(end - p));
        EnsureRoom(ahead + 2 * kStep);
        roomFor = p + ahead;
      }
      Prefetch(p);
      p += ReplaceInStep(p, kStep, MatchesIn(p));
    }
    // The rest from a zero-filled copy: zero never belongs to a needle, so no match reaches into
    // the filling.
    const size_t rest = static_cast<size_t>(end - p);
    EnsureRoom(rest);
    char copy[4 * kStep] = {};
    if (rest > 0) std::memcpy(copy, p, rest);
    for (size_t at = 0; at < rest;)
      at += ReplaceInStep(copy + at, std::min(kStep, rest - at), MatchesIn(copy + at));
    out_.resize(static_cast<size_t>(o_ - base_));
  }

 private:
  static constexpr size_t kStep = 4 * kLanes;
  static constexpr size_t kSlack = 2 * kStep;
  static constexpr size_t kGrowStep = size_t{64} << 10;

  // The longest result of n bytes of text.
  [[nodiscard]] size_t Most(size_t n) const {
    return writeSize_ > kReadSize ? n / kReadSize * writeSize_ + n % kReadSize : n;
  }

  void EnsureRoom(size_t textBytes) {
    const size_t used = static_cast<size_t>(o_ - base_);
    const size_t needed = used + Most(textBytes) + kSlack;
    if (out_.size() >= needed) return;
    out_.resize(needed);
    base_ = out_.data();
    o_ = base_ + used;
  }

  // Bit i set where the needle starts at p + i, for the 64 bytes at p.
  [[nodiscard]] uint64_t MatchesIn(const char* p) const {
    uint64_t matches = 0;
    for (size_t k = 0; k < kStep / kLanes; ++k)
      matches |= static_cast<uint64_t>(Bits(StartsAt<kReadSize>(p + k * kLanes, read_))) << (k * kLanes);
    return matches;
  }

  // Writes the bytes [0, valid) at p with the needles that start in matches replaced; returns
  // where the next step starts (beyond valid when a needle crosses its end). Reads up to 64 bytes
  // beyond p + valid.
  size_t ReplaceInStep(const char* p, size_t valid, uint64_t matches) {
    size_t from = 0;
    for (; matches != 0; matches &= matches - 1) {
      const auto at = static_cast<size_t>(__builtin_ctzll(matches));
      std::memcpy(o_, p + from, kStep);
      o_ += at - from;
      std::memcpy(o_, write_, sizeof write_);
      o_ += writeSize_;
      from = at + kReadSize;
    }
    if (from >= valid) return from;
    std::memcpy(o_, p + from, kStep);
    o_ += valid - from;
    return valid;
  }

  const uint8_t* read_;
  char write_[4] = {};
  size_t writeSize_;
  std::string& out_;
  char* base_ = nullptr;
  char* o_ = nullptr;
};

}  // namespace

std::string_view GetLineBreakChars(uint32_t lineBreak) {
  const TLineBreakNames* type = TypeOf(lineBreak);
  return type != nullptr ? type->Chars : kCRLF;
}

std::string GetLineBreakName(uint32_t lineBreak, bool displayName) {
  if (const TLineBreakNames* type = TypeOf(lineBreak)) return type->Display;
  if (const TInstructionNames* instruction = InstructionOf(lineBreak)) {
    return displayName ? instruction->Display : instruction->Keyword;
  }
  return displayName ? kUnknownDisplay : kUnknownKeyword;
}

std::string GetLineBreakIsoName(uint32_t lineBreak) {
  if (const TLineBreakNames* type = TypeOf(lineBreak)) return type->Iso;
  if (const TInstructionNames* instruction = InstructionOf(lineBreak)) return instruction->Keyword;
  return kUnknownKeyword;
}

uint32_t GetLineBreakFromName(std::string_view name) {
  std::string key(TrimControls(name));
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string_view form = key;
  if (const size_t dash = form.find(" - "); dash != std::string_view::npos)
    form = TrimControls(form.substr(0, dash));
  for (const auto& known : kForms) {
    if (known.Form == form) return known.LineBreak;
  }
  return lbUnrecognisedName;
}

TIntArray GetLineBreakList(bool extended) {
  if (!extended) return {lbCRLF, lbLF, lbCR};
  return {lbCRLF, lbLF, lbCR, lbNL, lbFF, lbNEL, lbLS, lbPS, lbVT};
}

uint32_t DetectLineBreak(std::string_view text) {
  if (text.empty()) return lbNone;
  // The common cases decide after one pass: CR LF text at its first CR, LF text when no CR exists.
  const void* cr = std::memchr(text.data(), '\r', text.size());
  const bool hasLF = std::memchr(text.data(), '\n', text.size()) != nullptr;
  if (cr != nullptr) {
    const size_t from = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
    if (Contains(text.substr(from), kCRLF)) return lbCRLF;
    return hasLF ? lbLF : lbCR;
  }
  if (hasLF) return lbLF;
  for (const auto& type : kTypes) {
    if (type.LineBreak != lbCRLF && type.LineBreak != lbLF && type.LineBreak != lbCR &&
        Contains(text, type.Chars)) {
      return type.LineBreak;
    }
  }
  return lbNone;
}

int64_t CountLineBreaks(std::string_view text, uint32_t lineBreak) {
  const TNeedle needle(GetLineBreakChars(lineBreak));
  int64_t counted = 0;
#if defined(KALVORA_VECTOR_STEPS)
  // Needles never overlap, so the steps and the rest count apart.
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512)
    text.remove_prefix(CountStepsAvx512(text.data(), text.size(), needle, counted));
#endif
  TLaneCounter counter;
  size_t steps = 0;
  needle.Scan(text, [&](size_t, TBytes16 matches) {
    counter.Add(matches);
    if (++steps == TLaneCounter::kMaxAdds) {
      counter.Flush();
      steps = 0;
    }
    return true;
  });
  return counted + static_cast<int64_t>(counter.Total());
}

TStrArray SplitTextAtLineBreaks(std::string_view text) {
  return SplitText(text, GetLineBreakChars(DetectLineBreak(text)));
}

bool ConvertLineBreakText(std::string_view text, uint32_t readChoice, uint32_t writeChoice, uint32_t detected,
                          std::string& out) {
  if (writeChoice == lbKeep || writeChoice == detected) return false;
  const TNeedle read(GetLineBreakChars(readChoice == lbAutoDetect ? detected : readChoice));
  const std::string_view write = GetLineBreakChars(writeChoice);
  switch (read.Size()) {
    case 1:
      TReplacer<1>(read, write, out).Run(text);
      break;
    case 2:
      TReplacer<2>(read, write, out).Run(text);
      break;
    default:
      TReplacer<3>(read, write, out).Run(text);
      break;
  }
  return true;
}

}  // namespace kalvora
