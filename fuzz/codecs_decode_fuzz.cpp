// Decoding arbitrary bytes with every identifier: never crashes, reads nothing out of bounds, and
// gives text the codecs stand by. Reading and writing back loses nothing where the encoding allows
// it (UTF-16 units, the bytes of a single-byte page, UTF-8 unchanged), and text read from UTF-7
// or UTF-16 comes back unchanged through UTF-7 (after a letter, so no signature can form). The
// first input byte picks the identifier.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextCodecs.h"

namespace {

using namespace kalvora;

constexpr uint32_t kCodePages[] = {cpASCII,   cpANSI,    cpUTF16LE,  cpUTF16BE,  cpWin1250,   cpWin1251,
                                   cpWin1252, cpWin1253, cpUTF32LE,  cpUTF32BE,  cpUTF7NoBOM, cpUTF7,
                                   cpUTF8,    cpUTF8BOM, cpISO88591, cpISO88592, cpKeep,      cpGB18030};

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Decode(std::string_view bytes, uint32_t codePage) {
  std::string text;
  DecodeBytes(bytes, codePage, text);
  return text;
}

std::string Encode(std::string_view text, uint32_t codePage) {
  std::string bytes;
  EncodeText(text, codePage, false, bytes);
  return bytes;
}

std::string_view After(std::string_view bytes, std::string_view signature) {
  return bytes.starts_with(signature) ? bytes.substr(signature.size()) : bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t codePage = kCodePages[data[0] % std::size(kCodePages)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = Decode(bytes, codePage);
  switch (codePage) {
    case cpUTF16LE:
    case cpUTF16BE: {
      std::string_view units = After(bytes, codePage == cpUTF16LE ? "\xFF\xFE" : "\xFE\xFF");
      units = units.substr(0, units.size() & ~size_t{1});
      Require(Encode(text, codePage) == units);
      Require(Decode(Encode("a" + text, cpUTF7), cpUTF7) == "a" + text);
      break;
    }
    case cpUTF7NoBOM:
    case cpUTF7:
      Require(Decode(Encode("a" + text, cpUTF7NoBOM), cpUTF7NoBOM) == "a" + text);
      break;
    case cpWin1250:
    case cpWin1251:
    case cpWin1252:
    case cpWin1253:
    case cpISO88591:
    case cpISO88592:
    case cpANSI:
      Require(Encode(text, codePage) == bytes);
      break;
    case cpUTF8:
      Require(text == After(bytes, "\xEF\xBB\xBF"));
      break;
    case cpKeep:
    case cpGB18030:
      Require(text == bytes);
      break;
    default:
      break;
  }
  return 0;
}
