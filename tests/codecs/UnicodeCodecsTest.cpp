/*
 * Tests the Unicode codecs. Each decoder drops only its own encoding's signature, and each encoder
 * writes its own. UTF-16 and UTF-32 read alike in both byte orders. Text that is not valid UTF-8,
 * and unpaired surrogates in their generalized form, are written unit by unit and come back
 * unchanged. A piece converts the same inside long text as alone, so the block-wise paths agree
 * with the simple ones. The results also match ICU on generated valid text. Big-endian inputs are
 * made from the little-endian cases by SwapUnits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/Utf16Codec.h"
#include "tests/codecs/CodecTesting.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::Decode;
using test::Encode;
using test::Hex;

// The same units in the other byte order; a trailing odd byte stays where it is.
std::string SwapUnits(std::string bytes, size_t unitSize) {
  // Reverses each whole unit in place. With unitSize 2, "A\0B" becomes "\0AB": the odd "B" has no
  // full unit and is left as it is.
  for (size_t i = 0; i + unitSize <= bytes.size(); i += unitSize) {
    std::reverse(bytes.begin() + static_cast<ptrdiff_t>(i),
                 bytes.begin() + static_cast<ptrdiff_t>(i + unitSize));
  }
  return bytes;
}

// Pages that are not Unicode treat a signature as ordinary bytes. Windows-1252 turns EF BB BF into
// three Latin characters, and the pass-through pages return it unchanged.
TEST(UnicodeCodecs, ReadingSkipsOnlyTheSignatureOfItsOwnEncoding) {
  struct Case {
    uint32_t codePage;
    std::string bytes;
    std::string text;
  } cases[] = {
      {cpUTF16LE,
       "\xFF\xFE"
       "A\0"s,
       "A"},
      {cpUTF16LE, "A\0"s, "A"},
      {cpUTF16LE,
       "\xFE\xFF"
       "A\0"s,
       "\xEF\xBF\xBE"
       "A"},  // the other order's mark is U+FFFE
      {cpUTF16BE, "\xFE\xFF\0A"s, "A"},
      {cpUTF16BE, "\xFF\xFE"s, "\xEF\xBF\xBE"},
      {cpUTF32LE, "\xFF\xFE\0\0A\0\0\0"s, "A"},
      {cpUTF32LE, "\xFF\xFE\0\0"s, ""},
      {cpUTF32BE, "\0\0\xFE\xFF\0\0\0A"s, "A"},
      {cpUTF7, "+/v8-Hi", "Hi"},
      {cpUTF7NoBOM, "+/v8-Hi", "Hi"},
      {cpUTF7, "+/v9-Hi", "\xEF\xBB\xBFHi"},  // only '+/v8-' is skipped
      {cpUTF7, "+/v8Hi", "\xEF\xBB\xBF"},     // leftover bits of the run are dropped
      {cpUTF8,
       "\xEF\xBB\xBF"
       "A",
       "A"},
      {cpUTF8BOM,
       "\xEF\xBB\xBF"
       "A",
       "A"},
      {cpUTF8, "A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
      {cpWin1252, "\xEF\xBB\xBF", "\xC3\xAF\xC2\xBB\xC2\xBF"},
      {cpKeep,
       "\xEF\xBB\xBF"
       "A",
       "\xEF\xBB\xBF"
       "A"},
      {cpUTFEBCDIC, "\xDD\x73\x66\x73", "\xDD\x73\x66\x73"},
      {cpAutoDetect,
       "\xFF\xFE"
       "A\0"s,
       "\xFF\xFE"
       "A\0"s},
      {cpBinary,
       "\xFF\xFE"
       "A\0"s,
       "\xFF\xFE"
       "A\0"s},
      {cpGB18030, "\x84\x31\x95\x33", "\x84\x31\x95\x33"},
      {4,
       "\xFF\xFE"
       "A\0"s,
       "\xFF\xFE"
       "A\0"s},
  };
  for (const auto& c : cases) {
    // Hex in the message, because most of the inputs cannot be printed.
    EXPECT_EQ(Decode(c.bytes, c.codePage), c.text) << c.codePage << ": " << Hex(c.bytes);
  }
}

// UTF-7 ends its signature with "-" only when the next character could be read as part of the run.
// So "+/v8-Hello" has the dash, while "+/v8." and a bare "+/v8" do not. cpUTF8BOM writes its
// signature even when writeBOM is false. cpUTF7NoBOM never writes one.
TEST(UnicodeCodecs, WritingPutsTheByteOrderMarkOfEachEncoding) {
  struct Case {
    uint32_t codePage;
    bool writeBOM;
    std::string text;
    std::string bytes;
  } cases[] = {
      {cpUTF16LE, true, "A",
       "\xFF\xFE"
       "A\0"s},
      {cpUTF16LE, false, "A", "A\0"s},
      {cpUTF16LE, true, "", "\xFF\xFE"},
      {cpUTF16BE, true, "A", "\xFE\xFF\0A"s},
      {cpUTF16BE, false, "A", "\0A"s},
      {cpUTF32LE, true, "A", "\xFF\xFE\0\0A\0\0\0"s},
      {cpUTF32LE, false, "A", "A\0\0\0"s},
      {cpUTF32BE, true, "A", "\0\0\xFE\xFF\0\0\0A"s},
      {cpUTF32BE, false, "A", "\0\0\0A"s},
      {cpUTF7, true, "Hello", "+/v8-Hello"},
      {cpUTF7, true, "", "+/v8"},
      {cpUTF7, true, ".", "+/v8."},
      {cpUTF7, false, "Hello", "Hello"},
      {cpUTF7NoBOM, true, "Hello", "Hello"},
      {cpUTF8, true, "A",
       "\xEF\xBB\xBF"
       "A"},
      {cpUTF8, false, "A", "A"},
      {cpUTF8, true, "", "\xEF\xBB\xBF"},
      {cpUTF8BOM, false, "A",
       "\xEF\xBB\xBF"
       "A"},
      {cpUTF8BOM, true, "A",
       "\xEF\xBB\xBF"
       "A"},
      {cpASCII, true, "A", "A"},
      {cpANSI, true, "A", "A"},
      {cpWin1250, true, "A", "A"},
      {cpWin1251, true, "A", "A"},
      {cpWin1252, true, "A", "A"},
      {cpWin1253, true, "A", "A"},
      {cpISO88591, true, "A", "A"},
      {cpISO88592, true, "A", "A"},
      {cpKeep, true, "A\xFF", "A\xFF"},
      {cpBinary, true, "A", "A"},
      {cpUTF1, true, "A", "A"},
      {cpGB18030, true, "A", "A"},
  };
  for (const auto& c : cases) {
    // Both sides are compared as hex, so a failure shows readable bytes.
    EXPECT_EQ(Hex(Encode(c.text, c.codePage, c.writeBOM)), Hex(c.bytes))
        << c.codePage << " BOM " << c.writeBOM;
  }
}

// 3D D8 00 DE is the pair D83D DE00. It joins to (0x3D<<10) + 0x200 + 0x10000 = U+1F600, which is
// F0 9F 98 80. A lone D83D becomes ED A0 BD instead.
TEST(UnicodeCodecs, Utf16ReadingInBothByteOrders) {
  struct Case {
    std::string littleEndian;
    std::string text;
  } cases[] = {
      {"", ""},
      {"A", ""},
      {"\xFF\xFE"
       "A\0B"s,
       "A"},  // an odd last byte is dropped
      {"A\0B"s, "A"},
      {"\0\0A\0"s, "\0A"s},  // U+0000 does not stop reading
      {"\xE9\0\x2D\x4E\xFF\xFF"s, "\xC3\xA9\xE4\xB8\xAD\xEF\xBF\xBF"},
      {"\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"\x3D\xD8", "\xED\xA0\xBD"},  // unpaired surrogates keep their generalized form
      {"\x3D\xD8"
       "A\0"s,
       "\xED\xA0\xBD"
       "A"},
      {"\x00\xDE"s, "\xED\xB8\x80"},
      {"\x00\xDE\x3D\xD8"s, "\xED\xB8\x80\xED\xA0\xBD"},
      {"\x3D\xD8\x3D\xD8\x00\xDE"s, "\xED\xA0\xBD\xF0\x9F\x98\x80"},
      // A pair and a non-ASCII unit across the ends of 16-unit blocks.
      {"A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0\x3D\xD8\x00\xDE\xE9\0"s,
       "ABCDEFGHIJKLMNO\xF0\x9F\x98\x80\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.littleEndian, cpUTF16LE), c.text) << Hex(c.littleEndian);
    // The same units with their bytes swapped must give the same text through the big-endian
    // decoder.
    EXPECT_EQ(Decode(SwapUnits(c.littleEndian, 2), cpUTF16BE), c.text) << "BE " << Hex(c.littleEndian);
    // The piece decoder writes over a reused buffer after what it keeps, and cuts it there.
    for (const bool bigEndian : {false, true}) {
      const std::string bytes = bigEndian ? SwapUnits(c.littleEndian, 2) : c.littleEndian;
      // The 40 x's are longer than most results, so any leftover x's would show that the piece
      // decoder failed to cut the buffer.
      std::string piece = "kept" + std::string(40, 'x');
      std::string whole = "kept";
      DecodeUtf16Piece(bytes, bigEndian, piece, 4);
      // DecodeUtf16 from the same "kept" start serves as the reference result.
      DecodeUtf16(bytes, bigEndian, whole, 4);
      EXPECT_EQ(piece, whole) << "big endian " << bigEndian << " " << Hex(c.littleEndian);
    }
  }
}

TEST(UnicodeCodecs, Utf32ReadingInBothByteOrders) {
  struct Case {
    std::string littleEndian;
    std::string text;
  } cases[] = {
      {"A\0\0"s, ""},
      {"\xFF\xFE\0\0A\0\0\0B\0\0"s, "A"},  // 1 to 3 trailing bytes are ignored
      {"\0\0\0\0A\0\0\0"s, "\0A"s},
      {"\x00\xF6\x01\x00"s, "\xF0\x9F\x98\x80"},
      {"\xFF\xFF\x10\x00"s, "\xF4\x8F\xBF\xBF"},
      {"\x00\x00\x11\x00"s, "?"},
      {"\xFF\xFF\xFF\xFF", "?"},
      {"\x00\xD8\x00\x00\x00\xDE\x00\x00"s, "??"},  // surrogates are never joined here
      {"\xFF\xDF\0\0"s, "?"},
      {"\xE9\0\0\0\x2D\x4E\0\0"s, "\xC3\xA9\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.littleEndian, cpUTF32LE), c.text) << Hex(c.littleEndian);
    EXPECT_EQ(Decode(SwapUnits(c.littleEndian, 4), cpUTF32BE), c.text) << "BE " << Hex(c.littleEndian);
  }
}

// Each byte that does not start a valid UTF-8 sequence becomes one unit of the same value. E9 goes
// out as E9 00 in UTF-16LE. Overlong, cut-short and out-of-range sequences go out byte by byte
// too.
TEST(UnicodeCodecs, TextThatIsNotValidUtf8IsWrittenByteByByte) {
  struct Case {
    std::string text;
    std::string utf16le;
    std::string utf32le;
  } cases[] = {
      {"\xE9", "\xE9\0"s, "\xE9\0\0\0"s},
      {"\x80", "\x80\0"s, "\x80\0\0\0"s},
      {"a\xC3", "a\0\xC3\0"s, "a\0\0\0\xC3\0\0\0"s},
      {"\xC0\x80", "\xC0\0\x80\0"s, "\xC0\0\0\0\x80\0\0\0"s},  // overlong
      {"\xE0\x80\x80", "\xE0\0\x80\0\x80\0"s, "\xE0\0\0\0\x80\0\0\0\x80\0\0\0"s},
      {"\xE4\xB8"
       "a",
       "\xE4\0\xB8\0"
       "a\0"s,
       "\xE4\0\0\0\xB8\0\0\0"
       "a\0\0\0"s},  // cut short
      {"\xF4\x90\x80\x80", "\xF4\0\x90\0\x80\0\x80\0"s, "\xF4\0\0\0\x90\0\0\0\x80\0\0\0\x80\0\0\0"s},
      {"\xFF"
       "A",
       "\xFF\0"
       "A\0"s,
       "\xFF\0\0\0"
       "A\0\0\0"s},
      // Surrogates carried in their generalized form go out as they came in.
      {"\xED\xA0\xBD", "\x3D\xD8", "\x3D\xD8\0\0"s},
      {"\xED\xA0\xBD\xED\xB8\x80", "\x3D\xD8\x00\xDE"s, "\x00\xF6\x01\x00"s},
      {"\xED\xB8\x80\xED\xA0\xBD", "\x00\xDE\x3D\xD8"s, "\x00\xDE\0\0\x3D\xD8\0\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Encode(c.text, cpUTF16LE)), Hex(c.utf16le)) << Hex(c.text);
    EXPECT_EQ(Hex(Encode(c.text, cpUTF16BE)), Hex(SwapUnits(c.utf16le, 2))) << Hex(c.text);
    // UTF-32 joins a high surrogate followed by a low one into U+1F600, written 00 F6 01 00. The
    // reverse order stays as two units.
    EXPECT_EQ(Hex(Encode(c.text, cpUTF32LE)), Hex(c.utf32le)) << Hex(c.text);
    EXPECT_EQ(Hex(Encode(c.text, cpUTF32BE)), Hex(SwapUnits(c.utf32le, 4))) << Hex(c.text);
    // UTF-7 carries the same units as UTF-16.
    EXPECT_EQ(Decode(Encode(c.text, cpUTF7), cpUTF7), Decode(c.utf16le, cpUTF16LE)) << Hex(c.text);
  }
}

// Long texts go through block-wise paths that short ones never reach: a piece placed at every
// offset inside runs of 2-byte letters and spaces, or of CJK, must convert as it does alone.
TEST(UnicodeCodecs, PiecesConvertTheSameInsideLongText) {
  // Invalid, cut-short, overlong and surrogate forms, and valid 2-, 3- and 4-byte characters at
  // their range edges.
  const std::string texts[] = {"\xE9",
                               "\x80",
                               "a\xC3",
                               "\xC3",
                               "\xC0\x80",
                               "\xE0\x80\x80",
                               "\xE0\xA0\x80",
                               "\xE4\xB8",
                               "\xF4\x90\x80\x80",
                               "\xED\xA0\xBD",
                               "\xED\xA0\xBD\xED\xB8\x80",
                               "\xED\xB8\x80\xE4\xB8\xAD\xED\xA0\xBD",
                               "\xDF\xBF\xC2\x80",
                               "\xE4\xB8\xAD",
                               "\xF0\x9F\x98\x80",
                               "\xD0\xB6\xBF"};
  // Raw UTF-16LE pieces: a lone high surrogate, a lone low one, and a pair. Then U+07FF U+0800,
  // U+0080, and U+D7FF U+E000, which sit at the edges of the UTF-8 length ranges and of the
  // surrogate range.
  const std::string units[] = {"\x3D\xD8",          "\x00\xDE"s, "\x3D\xD8\x00\xDE"s,
                               "\xFF\x07\x00\x08"s, "\x80\0"s,   "\xFF\xD7\x00\xE0"s};
  const uint32_t textCodePages[] = {cpUTF16LE, cpUTF16BE, cpUTF32LE, cpWin1251, cpISO88591, cpASCII};
  // One context is Cyrillic 2-byte letters with spaces and an ASCII letter. The other is CJK
  // 3-byte characters with a fullwidth comma.
  const std::string contexts[] = {
      "\xD0\xB6\xD0\xB6 \xD0\xB6"
      "a\xD0\xB6\xD0\xB6 \xD0\xB6",
      "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x8C\xE4\xB8\xAD\xE6\x96\x87"};
  for (const auto& context : contexts) {
    // Offsets across a whole vector block and text long enough for one, so each character also
    // meets the vector steps at every place in a block.
    for (size_t offset = 0; offset <= 70; ++offset) {
      // Whole characters of the context, so the pieces cannot join their neighbours.
      std::string before;
      // The length comes from the lead byte: 3 from E0, 2 from C0, else 1. The loop stops at the
      // first whole character that reaches the offset, so before can run up to 2 bytes past it.
      // Offset 1 in the CJK context gives 3 bytes.
      for (size_t at = 0; before.size() < offset;) {
        const size_t length = (static_cast<unsigned char>(context[at]) >= 0xE0)   ? 3
                              : (static_cast<unsigned char>(context[at]) >= 0xC0) ? 2
                                                                                  : 1;
        before += context.substr(at, length);
        // Wraps to the start of the context when offset needs more than one copy.
        at = (at + length) % context.size();
      }
      std::string after;
      while (after.size() < 140) after += context;
      for (const auto& text : texts) {
        const std::string whole = before + text + after;
        for (const uint32_t codePage : textCodePages) {
          // Each character or stray byte converts on its own, so encoding the whole must equal
          // joining the three encoded parts.
          EXPECT_EQ(Hex(Encode(whole, codePage)),
                    Hex(Encode(before, codePage) + Encode(text, codePage) + Encode(after, codePage)))
              << codePage << " offset " << offset << ": " << Hex(text);
        }
        // UTF-7 runs join across the pieces, so only the units must agree.
        EXPECT_EQ(Decode(Encode(whole, cpUTF7), cpUTF7), Decode(Encode(whole, cpUTF16LE), cpUTF16LE))
            << Hex(text);
      }
      const std::string unitsBefore = Encode(before, cpUTF16LE);
      const std::string unitsAfter = Encode(after, cpUTF16LE);
      for (const auto& piece : units) {
        const std::string whole = unitsBefore + piece + unitsAfter;
        // The same check for decoding, with raw unit pieces between UTF-16 context.
        EXPECT_EQ(Decode(whole, cpUTF16LE),
                  Decode(unitsBefore, cpUTF16LE) + Decode(piece, cpUTF16LE) + Decode(unitsAfter, cpUTF16LE))
            << "offset " << offset << ": " << Hex(piece);
        // The byte-swapped whole must decode the same through the big-endian path.
        EXPECT_EQ(Decode(SwapUnits(whole, 2), cpUTF16BE), Decode(whole, cpUTF16LE)) << offset;
      }
    }
  }
}

// Each sequence holds a surrogate that has no partner, or one beside a valid pair.
TEST(UnicodeCodecs, UnpairedSurrogatesSurviveReadingAndWritingUtf16) {
  const std::string unitSequences[] = {
      "\x3D\xD8",
      "\x00\xDE\x3D\xD8"s,
      "A\0\x3D\xD8\x3D\xD8\x00\xDE"s,
      "\x3D\xD8"
      "A\0\x00\xDE"s,
  };
  for (const auto& units : unitSequences) {
    // Decoding keeps each lone surrogate in its 3-byte generalized form. Encoding that text must
    // give back the same units, in both byte orders and through UTF-7.
    const std::string text = Decode(units, cpUTF16LE);
    EXPECT_EQ(Hex(Encode(text, cpUTF16LE)), Hex(units));
    EXPECT_EQ(Hex(Encode(Decode(SwapUnits(units, 2), cpUTF16BE), cpUTF16BE)), Hex(SwapUnits(units, 2)));
    EXPECT_EQ(Decode(Encode(text, cpUTF7), cpUTF7), text) << Hex(units);
  }
}

TEST(UnicodeCodecs, AgreesWithIcuOnValidText) {
  struct Case {
    uint32_t codePage;
    const char* icuName;
  } cases[] = {
      {cpUTF16LE, "UTF-16LE"}, {cpUTF16BE, "UTF-16BE"}, {cpUTF32LE, "UTF-32LE"}, {cpUTF32BE, "UTF-32BE"}};
  // 20 seeds of 400 runs each. The same seeds give the same texts on every machine.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const std::string text = test::GeneratedText(seed, 400);
    for (const auto& c : cases) {
      // IcuFromUtf8 records a failure of its own if ICU cannot convert the text.
      const std::string reference = test::IcuFromUtf8(c.icuName, text);
      EXPECT_TRUE(test::SameBytes(Encode(text, c.codePage), reference)) << c.icuName << " seed " << seed;
      EXPECT_TRUE(test::SameBytes(Decode(reference, c.codePage), text)) << c.icuName << " seed " << seed;
    }
    // UTF-7 leaves ICU and this program free in how they split runs, so each reads the other's.
    EXPECT_TRUE(test::SameBytes(test::IcuToUtf8("UTF-7", Encode(text, cpUTF7)).value_or(""), text)) << seed;
    EXPECT_TRUE(test::SameBytes(Decode(test::IcuFromUtf8("UTF-7", text), cpUTF7), text)) << "seed " << seed;
  }
}

TEST(UnicodeCodecs, GeneratedTextRoundTripsThroughEveryUnicodeEncoding) {
  const uint32_t codePages[] = {cpUTF16LE,   cpUTF16BE, cpUTF32LE, cpUTF32BE,
                                cpUTF7NoBOM, cpUTF7,    cpUTF8,    cpUTF8BOM};
  for (uint32_t seed = 100; seed < 120; ++seed) {
    // The "a\0b" prefix puts U+0000 into every text.
    const std::string text = "a\0b"s + test::GeneratedText(seed, 300);
    for (const uint32_t codePage : codePages) {
      for (const bool writeBOM : {false, true}) {
        // Runs with and without a signature, and decoding must remove whatever signature was
        // written.
        EXPECT_TRUE(test::SameBytes(Decode(Encode(text, codePage, writeBOM), codePage), text))
            << codePage << " BOM " << writeBOM << " seed " << seed;
      }
    }
  }
}

TEST(UnicodeCodecs, EveryDecoderTakesAnyShortInput) {
  const uint32_t codePages[] = {cpASCII,   cpANSI,    cpUTF16LE,  cpUTF16BE,  cpWin1250,   cpWin1251,
                                cpWin1252, cpWin1253, cpUTF32LE,  cpUTF32BE,  cpUTF7NoBOM, cpUTF7,
                                cpUTF8,    cpUTF8BOM, cpISO88591, cpISO88592, cpKeep};
  // Empty input, all 256 single bytes, and all 65536 byte pairs.
  std::vector<std::string> inputs = {""};
  for (int a = 0; a < 256; ++a) {
    inputs.push_back(std::string(1, char(a)));
    for (int b = 0; b < 256; ++b) inputs.push_back({char(a), char(b)});
  }
  // Thirteen bytes: UTF-7 '+', '-' and '/', the surrogate high bytes D8 and DC, the UTF-8 lead
  // bytes ED and EF, the signature bytes FE and FF, and a few plain values. All 2197 triples of
  // them are added, and each triple also in 3 five-byte forms.
  const std::string interesting = "\x00\x2B\x2D\x2F\x41\x80\xBF\xD8\xDC\xED\xEF\xFE\xFF"s;
  for (const char a : interesting) {
    for (const char b : interesting) {
      for (const char c : interesting) {
        inputs.push_back({a, b, c});
        for (const char d : {'\0', '\xD8', '+'}) inputs.push_back({a, b, c, d, a});
      }
    }
  }
  for (const auto& bytes : inputs) {
    // The results are thrown away. What matters is only that each decoder returns on every input.
    for (const uint32_t codePage : codePages) Decode(bytes, codePage);
    // UTF-16 loses nothing but an odd last byte and the signature.
    const std::string units = bytes.substr(bytes.starts_with("\xFF\xFE") ? 2 : 0);
    EXPECT_EQ(Hex(Encode(Decode(bytes, cpUTF16LE), cpUTF16LE)),
              Hex(units.substr(0, units.size() & ~size_t{1})));
  }
}

}  // namespace
}  // namespace kalvora
