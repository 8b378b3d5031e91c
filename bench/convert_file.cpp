// convert_file IN OUT ENC_READ ENC LB BOM: loads IN with the text converter and saves it to OUT,
// the whole-process form of one conversion for the comparison script (see README.md). ENC_READ and
// ENC take encoding names ("auto", "keep", "utf-8", "utf-16le", "windows-1252" ...), LB line-break
// names ("keep", "lf", "crlf" ...), BOM "keep", "yes" or "no". Exit code 0 when OUT was written,
// 1 when loading or saving failed, 2 for unusable arguments.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextConverterObjects.h"

namespace {

bool ParseBOM(std::string_view name, uint32_t& bom) {
  if (name == "keep")
    bom = 3;
  else if (name == "yes")
    bom = 1;
  else if (name == "no")
    bom = 2;
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kalvora;
  TTextConverterObj converter;
  if (argc != 7 || !ParseBOM(argv[6], converter.CodePageWriteBOM)) {
    std::fprintf(stderr, "usage: convert_file IN OUT ENC_READ ENC LB keep|yes|no\n");
    return 2;
  }
  converter.CodePageRead = GetCodePageFromName(argv[3]);
  converter.CodePageWrite = GetCodePageFromName(argv[4]);
  converter.LineBreakWrite = GetLineBreakFromName(argv[5]);
  if (!converter.LoadFromFile(argv[1])) {
    std::fprintf(stderr, "%s: %s\n", argv[1],
                 converter.LastLoadAccess() == TFileAccess::Missing ? "not found" : "cannot be read");
    return 1;
  }
  const int32_t result = converter.SaveToFile(argv[2]);
  if (!IsSuccessStatus(result)) {
    std::fprintf(stderr, "%s: saving failed (%d)\n", argv[2], result);
    return 1;
  }
  return 0;
}
