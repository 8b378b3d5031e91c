// Throughput of the codecs on 256 MiB of generated text in memory (KALVORA_BENCH_MIB changes the
// size), printed as GB/s of input. The texts are lines of words in several languages, made from a
// fixed seed: "mixed" holds Latin-script languages, Russian, Greek, Chinese and emoji; each code
// page gets the languages it can hold. The text goes through in the pieces a conversion uses, into
// one reused buffer, as a batch converts a file: a whole-text output buffer would time the first
// touch of fresh memory instead of the codec.
//
//   codecs_bench [benchmark flags]   the measurements
//   codecs_bench --dump=FOLDER       writes the inputs as files instead (for bench/codecs_vs_iconv.sh)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/engine/CodecSupport.h"
#include "core/engine/DecodedPieces.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextCodecs.h"

namespace {

using namespace kalvora;

void PutUtf8(std::string& out, char32_t cp) {
  uint8_t utf8[4];
  out.append(reinterpret_cast<const char*>(utf8), static_cast<size_t>(codec::PutUtf8(utf8, cp) - utf8));
}

// How the words of a language look: letters from a range, some letters replaced by the
// language's own, words separated by spaces or not at all.
struct TLanguage {
  char32_t First;
  char32_t Last;
  std::u32string Special;
  unsigned SpecialPercent;
  bool Spaces;
};

const TLanguage kEnglish{U'a', U'z', U"", 0, true};
const TLanguage kGerman{U'a', U'z', U"\u00E4\u00F6\u00FC\u00DF\u00C4\u00D6\u00DC", 3, true};
const TLanguage kFrench{U'a', U'z', U"\u00E9\u00E8\u00E0\u00E7\u00EA\u00F4\u00FB\u00EB\u00EE\u00C9", 4, true};
const TLanguage kSpanish{U'a', U'z', U"\u00E1\u00E9\u00ED\u00F3\u00FA\u00F1\u00BF\u00A1", 3, true};
const TLanguage kPolish{U'a', U'z',
                        U"\u0105\u0107\u0119\u0142\u0144\u00F3\u015B\u017A\u017C\u0141\u015A\u017B", 8, true};
const TLanguage kCzech{
    U'a', U'z',
    U"\u00E1\u010D\u010F\u00E9\u011B\u00ED\u0148\u0159\u0161\u0165\u00FA\u016F\u00FD\u017E\u010C\u0158", 10,
    true};
const TLanguage kRussian{U'\u0430', U'\u044F', U"\u0410\u041C\u041F\u0421\u0422\u0451", 4, true};
const TLanguage kGreek{U'\u03B1', U'\u03C9', U"\u03AC\u03AD\u03AE\u03AF\u03CC\u03CD\u03CE\u0391\u0395", 10,
                       true};
const TLanguage kChinese{U'\u4E00', U'\u9FFF', U"\uFF0C\u3002", 6, false};

struct TTextKind {
  std::vector<const TLanguage*> Languages;  // one line each, in turn
  std::u32string Punctuation;               // now and then between words
  bool Emoji;
};

std::string GenerateText(const TTextKind& kind, size_t size) {
  std::mt19937 random(2024);
  std::string text;
  text.reserve(size + 256);
  for (size_t line = 0; text.size() < size; ++line) {
    const TLanguage& language = *kind.Languages[line % kind.Languages.size()];
    for (size_t length = 40 + random() % 60, start = text.size(); text.size() - start < length;) {
      for (unsigned letters = 2 + random() % 8; letters > 0; --letters) {
        if (language.SpecialPercent != 0 && random() % 100 < language.SpecialPercent) {
          PutUtf8(text, language.Special[random() % language.Special.size()]);
        } else {
          PutUtf8(text,
                  language.First + static_cast<char32_t>(random() % (language.Last - language.First + 1)));
        }
      }
      if (kind.Emoji && random() % 100 == 0) PutUtf8(text, U'\U0001F600' + random() % 0x50);
      if (!kind.Punctuation.empty() && random() % 12 == 0) {
        PutUtf8(text, kind.Punctuation[random() % kind.Punctuation.size()]);
      }
      if (language.Spaces) text += random() % 10 == 0 ? ", " : " ";
    }
    text += '\n';
  }
  return text;
}

struct TDataSet {
  const char* Name;
  uint32_t CodePage;  // of the encoded form
  const char* IconvName;
  TTextKind Kind;
};

const std::u32string kWesternPunctuation = U".,;:!?()\u201C\u201D\u2013\u20AC";
const std::u32string kPlainPunctuation = U".,;:!?()";

const TDataSet kDataSets[] = {
    {"mixed-utf16le",
     cpUTF16LE,
     "UTF-16LE",
     {{&kEnglish, &kGerman, &kRussian, &kFrench, &kChinese, &kEnglish, &kPolish, &kGreek, &kSpanish, &kCzech},
      kWesternPunctuation,
      true}},
    {"mixed-utf16be",
     cpUTF16BE,
     "UTF-16BE",
     {{&kEnglish, &kRussian, &kChinese, &kGerman}, kPlainPunctuation, true}},
    {"mixed-utf32le",
     cpUTF32LE,
     "UTF-32LE",
     {{&kEnglish, &kRussian, &kChinese, &kGerman}, kPlainPunctuation, true}},
    {"mixed-utf7",
     cpUTF7NoBOM,
     "UTF-7",
     {{&kEnglish, &kRussian, &kChinese, &kGerman}, kPlainPunctuation, true}},
    {"western-cp1252",
     cpWin1252,
     "WINDOWS-1252",
     {{&kEnglish, &kGerman, &kFrench, &kSpanish}, kWesternPunctuation, false}},
    {"central-cp1250",
     cpWin1250,
     "WINDOWS-1250",
     {{&kPolish, &kCzech, &kEnglish}, kWesternPunctuation, false}},
    {"russian-cp1251", cpWin1251, "WINDOWS-1251", {{&kRussian}, kWesternPunctuation, false}},
    {"greek-cp1253", cpWin1253, "WINDOWS-1253", {{&kGreek}, kWesternPunctuation, false}},
    {"western-latin1",
     cpISO88591,
     "ISO-8859-1",
     {{&kEnglish, &kGerman, &kFrench, &kSpanish}, kPlainPunctuation, false}},
    {"central-latin2", cpISO88592, "ISO-8859-2", {{&kPolish, &kCzech, &kEnglish}, kPlainPunctuation, false}},
};

size_t TextSize() {
  const char* mib = std::getenv("KALVORA_BENCH_MIB");
  return (mib != nullptr ? std::strtoull(mib, nullptr, 10) : 256) << 20;
}

struct TInput {
  std::string Utf8;
  std::string Encoded;
};

// One data set at a time stays in memory; the benchmarks are registered grouped by data set.
const TInput& InputOf(const TDataSet& set) {
  static const TDataSet* current = nullptr;
  static TInput input;
  if (current != &set) {
    input.Utf8 = GenerateText(set.Kind, TextSize());
    EncodeText(input.Utf8, set.CodePage, false, input.Encoded);
    current = &set;
  }
  return input;
}

void ReportRate(benchmark::State& state, size_t inputBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
  state.counters["GB/s"] = benchmark::Counter(static_cast<double>(inputBytes) / 1e9,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MiB"] = static_cast<double>(inputBytes) / (1 << 20);
}

// Calls take(piece) with the decoded text piece by piece; an encoding without a fixed unit (UTF-7)
// is decoded whole, as a conversion does.
template <typename TTake>
void DecodeInPieces(const TInput& input, uint32_t codePage, std::string& buffer, TTake&& take) {
  if (DecodeUnit(codePage) == 0) {
    DecodeBytes(input.Encoded, codePage, buffer);
    take(std::string_view(buffer));
    return;
  }
  ForEachDecodedPieceOf(input.Encoded, codePage, buffer, std::forward<TTake>(take));
}

template <typename TTake>
void EncodeInPieces(const TInput& input, uint32_t codePage, std::string& out, TTake&& take) {
  const std::string_view text = input.Utf8;
  for (size_t at = 0; at < text.size();) {
    const size_t end = TextPieceEnd(text, at);
    EncodeText(text.substr(at, end - at), codePage, false, out);
    take(out);
    at = end;
  }
}

// The check runs first, untimed: it also warms the buffers, so that a run of one iteration does
// not time the first touch of their memory.
void Decode(benchmark::State& state, const TDataSet* set) {
  const TInput& input = InputOf(*set);
  std::string buffer;
  std::string whole;
  DecodeInPieces(input, set->CodePage, buffer, [&whole](std::string_view piece) {
    whole += piece;
    return true;
  });
  if (whole != input.Utf8) state.SkipWithError("decoding did not give the text back");
  for (auto _ : state) {
    DecodeInPieces(input, set->CodePage, buffer, [](std::string_view piece) {
      benchmark::DoNotOptimize(piece.data());
      return true;
    });
  }
  ReportRate(state, input.Encoded.size());
}

void Encode(benchmark::State& state, const TDataSet* set) {
  const TInput& input = InputOf(*set);
  std::string out;
  std::string whole;
  EncodeInPieces(input, set->CodePage, out, [&whole](const std::string& piece) { whole += piece; });
  if (whole != input.Encoded) state.SkipWithError("the pieces do not make the whole text's encoding");
  for (auto _ : state) {
    EncodeInPieces(input, set->CodePage, out,
                   [](const std::string& piece) { benchmark::DoNotOptimize(piece.data()); });
  }
  ReportRate(state, input.Utf8.size());
}

bool Dump(const std::string& folder) {
  for (const auto& set : kDataSets) {
    const TInput& input = InputOf(set);
    const std::string base = folder + "/" + set.Name;
    std::ofstream(base + ".utf8", std::ios::binary) << input.Utf8;
    std::ofstream encoded(base + ".bin", std::ios::binary);
    encoded << input.Encoded;
    if (!encoded) return false;
  }
  std::ofstream list(folder + "/datasets.txt");
  for (const auto& set : kDataSets) list << set.Name << ' ' << set.IconvName << '\n';
  return static_cast<bool>(list);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dump=", 7) == 0) return Dump(argv[i] + 7) ? 0 : 1;
  }
  for (const auto& set : kDataSets) {
    benchmark::RegisterBenchmark((std::string("Decode/") + set.Name).c_str(), Decode, &set)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark((std::string("Encode/") + set.Name).c_str(), Encode, &set)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
