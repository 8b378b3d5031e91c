/*
 * Builds the six pages of the information window from a TInfoContext, and InfoPage picks the
 * builder by page number. Each title is the caption of the Info menu item with the same index, so
 * page n and menu item n share a caption. Paragraphs carry text, an optional link and a heading
 * flag. Links come from ProductPageAddress in the context's language. InfoContextOf copies the
 * program object's data into the context, so the builders never touch the program object.
 */
#include "core/frame/InfoPages.h"

#include "core/base/TextTable.h"
#include "core/frame/InfoMenu.h"
#include "core/frame/ProgramObject.h"
#include "core/frame/WebAddresses.h"

namespace kalvora {
namespace {

// One row per linked library; Address becomes the link of that library's paragraph.
struct TLibraryLicence {
  const char* Name;
  const char* Licence;
  const char* Address;
};

// Every library the program links, with the licence it is used under.
constexpr TLibraryLicence kLibraries[] = {
    {"Qt 6", "GNU Lesser General Public License version 3 (LGPL-3.0), linked dynamically",
     "https://www.qt.io/licensing/open-source-lgpl-obligations"},
    {"PCRE2", "BSD licence (3-clause) with the PCRE2 exception", "https://www.pcre.org/licence.txt"},
    {"ICU", "Unicode License v3", "https://github.com/unicode-org/icu/blob/main/LICENSE"},
    {"OpenSSL (libcrypto)", "Apache License 2.0 (OpenSSL 3) or the OpenSSL and SSLeay licences (OpenSSL 1.1)",
     "https://www.openssl.org/source/license.html"},
    {"zlib", "zlib licence", "https://zlib.net/zlib_license.html"},
};

// The page number indexes the menu table directly; InfoPage only calls this with 0..5, which are
// the info-page items.
std::string Title(int32_t page) {
  return Txt(InfoMenuItems()[static_cast<size_t>(page)].CaptionText);
}

TInfoPage Introduction(const TInfoContext& context) {
  TInfoPage page{Title(0), {}};
  // One paragraph per registered introduction text, in registration order; with none registered,
  // the page holds only the two link paragraphs.
  for (const int32_t text : context.IntroductionTexts) page.Paragraphs.push_back({Txt(text), {}});
  // Texts 683 and 684 are the captions of the menu's introduction and documentation web items, so
  // these links read like the menu entries.
  page.Paragraphs.push_back({Txt(683), ProductPageAddress("introduction", context.Language)});
  page.Paragraphs.push_back({Txt(684), ProductPageAddress("documentation", context.Language)});
  return page;
}

// The running version is written into the request, so a report quotes it.
TInfoPage ReportBug(const TInfoContext& context) {
  return {Title(1),
          {{"Something does not work as it should, or a function is missing? Please tell us. Write what you "
            "did, what you expected and what happened instead, and name the version (" +
                context.Version +
                "). A small sample file that shows the problem helps most: we will look at every report.",
            {}},
           {"Send your report through the contact form on our website:",
            ProductPageAddress("contact", context.Language)}}};
}

TInfoPage OtherSoftware(const TInfoContext& context) {
  return {Title(2),
          {{"Quillmere makes further small programs for everyday work with files and text: renaming many "
            "files, finding and replacing text in many files, comparing folders and more. Each one does "
            "one job and does it for many files at once.",
            {}},
           {"You find all of them on our website:", ProductPageAddress("software", context.Language)}}};
}

// The program name from the context is spliced into the first paragraph.
TInfoPage Individual(const TInfoContext& context) {
  return {Title(3),
          {{"Does " + context.ProgName +
                " almost do what you need? We adapt it for you: further encodings, own naming rules, "
                "a command for your build system or a version for your company with your settings built in.",
            {}},
           {"Tell us what you need, and we will send you an offer:",
            ProductPageAddress("individual", context.Language)}}};
}

// The last paragraph reuses text 688, the caption of the menu's donate item, and links to the same
// page.
TInfoPage WhyDonate(const TInfoContext& context) {
  return {Title(4),
          {{context.ProgName +
                " is free of charge and carries no advertising. Donations pay for the time that goes into "
                "it: new functions, answers to questions, tests on new systems and the translations.",
            {}},
           {"Every amount helps, and every donation keeps the program free for everyone. Thank you!", {}},
           {Txt(688), ProductPageAddress("donate", context.Language)}}};
}

TInfoPage LicenceAndAbout(const TInfoContext& context) {
  TInfoPage page{Title(5), {}};
  // The third field marks a heading; the version line below is plain text.
  page.Paragraphs.push_back({context.ProgName, {}, true});
  page.Paragraphs.push_back({"Version " + context.Version + ", built on " + context.BuildDate, {}});
  // A single year is shown when the compilation year is unknown or equals the first year.
  // Otherwise the two years are joined by an en dash, as in "A–B".
  const std::string years = context.CompilationYear.empty() || context.CompilationYear == context.FirstYear
                                ? context.FirstYear
                                : context.FirstYear + "\u2013" + context.CompilationYear;
  // An empty page name links to the root of the product's site.
  page.Paragraphs.push_back({"\u00a9 " + years + " Quillmere", ProductPageAddress("", context.Language)});
  page.Paragraphs.push_back({"Libraries", {}, true});
  page.Paragraphs.push_back({"The program uses these libraries, each under its own licence:", {}});
  // Each library becomes "Name: Licence" with a link to its licence address.
  for (const TLibraryLicence& library : kLibraries)
    page.Paragraphs.push_back({std::string(library.Name) + ": " + library.Licence, library.Address});
  page.Paragraphs.push_back(
      {"Qt is linked as a shared library, so you may replace it with another build of the same version.",
       {}});
  return page;
}

}  // namespace

// The initializers follow TInfoContext's field order: Language, ProgName, Version, BuildDate,
// FirstYear, CompilationYear, IntroductionTexts.
TInfoContext InfoContextOf(const TVexProgObj& program) {
  return {program.Language(),         program.ProgName(),
          program.ProgVersion(),      program.ProgCompilationDate(),
          program.ProgYear,           program.ProgCompilationYear(),
          program.IntroductionTexts()};
}

// Any number outside 1..5, negative ones included, falls to the default and gives the introduction
// page.
TInfoPage InfoPage(int32_t page, const TInfoContext& context) {
  switch (page) {
    case 1:
      return ReportBug(context);
    case 2:
      return OtherSoftware(context);
    case 3:
      return Individual(context);
    case 4:
      return WhyDonate(context);
    case 5:
      return LicenceAndAbout(context);
    default:
      return Introduction(context);
  }
}

}  // namespace kalvora
