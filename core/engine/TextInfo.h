// TTextInfo: what the file list's text reader learns about one file (encoding and byte order
// mark, line-break type, line, character and word counts). Each reader thread fills its own
// objects; ReadInfo reads the file once and keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/FileBytes.h"

namespace kalvora {

struct TTextInfo {
  uint32_t CodePage = 0;
  uint32_t LineBreak = 0;
  // Counts stop at the largest 32-bit value instead of wrapping on files above 2 GiB.
  int32_t LineCount = 0;
  int32_t CharCount = 0;
  int32_t WordCount = 0;
  bool HasBOM = false;
  int32_t Tag = 0;  // the record index, carried through the reader thread untouched

  // True when the fields describe a text file. A missing file leaves the fields as they were;
  // an unreadable one zeroes them; a binary one (control characters other than tab, line
  // breaks, 0x15 and 0x1A) gets CodePage cpBinary and LineBreak lbBinary with zero counts.
  bool ReadInfo(const std::string& path);
  // The same for the content of a file already in memory.
  bool ReadInfoOfBytes(std::string_view bytes);
  // The same for an opened file; a mapped one is read in pieces copied out of it.
  bool ReadInfoOfFile(const TFileBytes& file);
};

}  // namespace kalvora
