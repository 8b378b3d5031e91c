#include <gtest/gtest.h>

#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {
namespace {

// The shortcut must answer exactly what decoding and testing the text answers.
TEST(BinaryContentTest, AgreesWithTheDecodedText) {
  const std::string samples[] = {
      "",
      std::string("a\0b", 3),
      "line\r\nnext\tx\x0B\x0C\x15\x1A",
      "esc \x1B[0m",
      "caf\xE9 \x81\x9D\xFF",
      std::string("\xFF\xFE"
                  "a\0\r\0\n\0",
                  8),
      std::string("\0\x1B", 2),
      std::string("\x1B\0", 2),
      std::string("\x0A\x20\x20\x0A", 4),
      std::string("\x3D\xD8\x00\xDE", 4),  // a surrogate pair, low unit 0xDE00
      std::string("\x00\xD8\x41\x00", 4),  // a lone surrogate
      std::string("A\0\0\0\x1B\0\0\0", 8),
      std::string("\0\0\0\x0D\0\0\0\x41", 8),
      std::string("\x20\x00\x11\x00\x00\x00", 6),
      "odd\0",
      std::string("a\0\x05", 3),  // a cut-off last unit
  };
  for (const uint32_t codePage : {cpASCII, cpUTF8, cpWin1252, cpWin1251, cpISO88592, cpUTF16LE, cpUTF16BE,
                                  cpUTF32LE, cpUTF32BE, cpUTF7}) {
    for (const std::string& bytes : samples) {
      std::string decoded;
      DecodeBytes(bytes, codePage, decoded);
      std::string scratch;
      EXPECT_EQ(IsBinaryContent(bytes, codePage, scratch), IsBinaryText(decoded))
          << codePage << " " << testing::PrintToString(bytes);
    }
  }
}

}  // namespace
}  // namespace kalvora
