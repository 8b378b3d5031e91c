// Encoding detection: a leading signature decides first; without one the whole content is
// classified as 7-bit ASCII, UTF-8 or the system ANSI code page. Plus the binary (control
// character) test. Stateless and callable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/FileBytes.h"
#include "core/engine/EncodingCatalogue.h"

namespace kalvora {

struct TCodePageAndBOM {
  uint32_t CodePage = 0;
  bool HasBOM = false;
};

// Detection over the whole content of a file already in memory. With mark set, a decision that
// came from a signature has cpSignatureMark added.
uint32_t DetectCodePageOfBytes(std::string_view bytes, bool mark);
TCodePageAndBOM DetectCodePageAndBOMOfBytes(std::string_view bytes);
// A signature decides the bytes' detection (then it costs nothing); without one every byte counts.
bool HasSignature(std::string_view bytes);

// A missing file, and one that cannot be read, give 0 (ASCII) without BOM; the overloads with
// access tell the two apart for callers that must report "Loading Failed".
uint32_t DetectCodePage(const std::string& path, bool mark);
TCodePageAndBOM DetectCodePageAndBOM(const std::string& path);
TCodePageAndBOM DetectCodePageAndBOM(const std::string& path, TFileAccess& access);

bool IsBinaryText(std::string_view text);
// The file decoded with its detected encoding, or with readAs when that is no choice but an
// encoding, then IsBinaryText.
bool IsBinaryFile(const std::string& path, uint32_t readAs = cpAutoDetect);

}  // namespace kalvora
