// Writing text and reading it back. Valid text (built from the input as code points) comes back
// unchanged through every Unicode encoding, with and without byte order mark, and its UTF-16 and
// UTF-32 bytes are those ICU writes. Any bytes taken as text settle after one pass: what is read
// back from UTF-16 or UTF-7 is written again to the same bytes.
#include <unicode/ucnv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/CodecSupport.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextCodecs.h"

namespace {

using namespace kalvora;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Decode(std::string_view bytes, uint32_t codePage) {
  std::string text;
  DecodeBytes(bytes, codePage, text);
  return text;
}

std::string Encode(std::string_view text, uint32_t codePage, bool writeBOM = false) {
  std::string bytes;
  EncodeText(text, codePage, writeBOM, bytes);
  return bytes;
}

void PutUtf8(std::string& out, char32_t cp) {
  uint8_t utf8[4];
  out.append(reinterpret_cast<const char*>(utf8), static_cast<size_t>(codec::PutUtf8(utf8, cp) - utf8));
}

// Two input bytes per character; the high bits choose a range, so short inputs reach every plane
// while ASCII and 2-byte characters stay common.
std::string ValidText(const uint8_t* data, size_t size) {
  std::string text = "a";  // no character of the text can pass for a signature
  for (size_t i = 0; i + 1 < size; i += 2) {
    const uint32_t value = static_cast<uint32_t>(data[i]) << 8 | data[i + 1];
    uint32_t cp = value & 0x3FFF;
    switch (value >> 14) {
      case 0:
        cp &= 0x7F;
        break;
      case 1:
        cp &= 0x7FF;
        break;
      case 2:
        cp = 0x800 + cp * 4;
        break;
      default:
        cp = 0x10000 + cp * 64 + (cp & 63);
        break;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp -= 0x800;
    if (cp > 0x10FFFF) cp = 0x10FFFF;
    PutUtf8(text, cp);
  }
  return text;
}

std::string Icu(const char* converter, std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out(utf8.size() * 4 + 8, '\0');
  const int32_t length = ucnv_convert(converter, "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                      utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  Require(U_SUCCESS(status));
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = ValidText(data, size);
  for (const uint32_t codePage :
       {cpUTF16LE, cpUTF16BE, cpUTF32LE, cpUTF32BE, cpUTF7NoBOM, cpUTF7, cpUTF8, cpUTF8BOM}) {
    for (const bool writeBOM : {false, true})
      Require(Decode(Encode(text, codePage, writeBOM), codePage) == text);
  }
  Require(Encode(text, cpUTF16LE) == Icu("UTF-16LE", text));
  Require(Encode(text, cpUTF32BE) == Icu("UTF-32BE", text));

  // After a letter, so no character can pass for a signature.
  const std::string raw = "a" + std::string(reinterpret_cast<const char*>(data), size);
  for (const uint32_t codePage : {cpUTF16LE, cpUTF16BE, cpUTF7}) {
    const std::string bytes = Encode(raw, codePage);
    Require(Encode(Decode(bytes, codePage), codePage) == bytes);
  }
  return 0;
}
