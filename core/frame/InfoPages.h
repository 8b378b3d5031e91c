// The pages of the information window: a title from the text table and paragraphs, each with an
// optional link. Page 0 is built from the introduction texts the program registered (so it speaks
// the interface language); the others are the product's own short texts with links to its site.
// The licence page names the version, the build date and the licences of the linked libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Types.h"

namespace kalvora {

inline constexpr int32_t kInfoPageCount = 6;

struct TInfoParagraph {
  std::string Text;
  std::string LinkAddress;  // empty: no link
  bool Heading = false;
};

struct TInfoPage {
  std::string Title;
  std::vector<TInfoParagraph> Paragraphs;
};

// What the window is told about the program (Init's step "prepare the information window").
struct TInfoContext {
  int32_t Language = 0;
  std::string ProgName;
  std::string Version;
  std::string BuildDate;
  std::string FirstYear;        // the year of the first release
  std::string CompilationYear;  // empty when unknown
  TIntArray IntroductionTexts;  // text numbers
};

class TVexProgObj;
// The program object's names, version, dates, language and introduction texts.
TInfoContext InfoContextOf(const TVexProgObj& program);

// Page 0 ... 5; a number outside that range gives page 0.
TInfoPage InfoPage(int32_t page, const TInfoContext& context);

}  // namespace kalvora
