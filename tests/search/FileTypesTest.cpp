/*
 * Tests the file type table: an extension maps to a category regardless of case, type names stay
 * fixed while type texts are translated, and the extension filter's captions change when the
 * language is switched.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/Languages.h"
#include "core/search/FileFilterObjects.h"
#include "core/search/FileTypes.h"

namespace kalvora {
namespace {

TEST(FileTypes, CategoryOfAnExtensionInAnyCase) {
  // Only exact table entries match: near misses such as "txtx", "tx" and "htmls", the empty string
  // and unknown bytes all give ftOther.
  const struct {
    std::string extension;
    int32_t type;
  } cases[] = {
      {"txt", ftText},        {"jpg", ftImage},   {"Jpeg", ftImage},     {"TIFF", ftImage},
      {"wave", ftAudio},      {"ts", ftVideo},    {"M2TS", ftVideo},     {"docx", ftDocument},
      {"xlx", ftSpreadsheet}, {"xls", ftOther},   {"html", ftWebsite},   {"dfont", ftFont},
      {"sh", ftExecutable},   {"7z", ftArchive},  {"", ftOther},         {"txtx", ftOther},
      {"tx", ftOther},        {"htmls", ftOther}, {"\xc3\xa4", ftOther}, {"verylongext", ftOther},
  };
  for (const auto& c : cases) EXPECT_EQ(FileTypeOf(c.extension), c.type) << c.extension;
}

TEST(FileTypes, NamesAreFixedAndTextsFollowTheInterface) {
  EXPECT_EQ(FileTypeName(ftFolder), "Folder");
  EXPECT_EQ(FileTypeName(ftWebsite), "Website");
  EXPECT_EQ(FileTypeName(ftOther), "Other");
  EXPECT_EQ(FileTypeText(ftWebsite), "Web Page");
  EXPECT_EQ(FileTypeText(ftOther), "Others");
  // -1 and 12 are outside the known types and yield empty strings.
  for (const int32_t outside : {-1, 12}) {
    EXPECT_EQ(FileTypeName(outside), "");
    EXPECT_EQ(FileTypeText(outside), "");
  }
}

TEST(FileTypes, TextsAndGroupCaptionsFollowALanguageSwitch) {
  LoadLanguage(1);
  const std::string german = FileTypeText(ftOther);
  TFileExtensionFilterObj filter;
  // ReCaption reads the captions in the current language.
  filter.ReCaption();
  const std::string germanAllFiles = filter.StrAllFiles;
  // The default language is restored before any check, so a failure cannot leave later tests on
  // language 1.
  LoadLanguage(0);
  EXPECT_NE(german, "Others");
  EXPECT_FALSE(german.empty());
  EXPECT_EQ(FileTypeName(ftOther), "Other");
  EXPECT_EQ(FileTypeText(ftOther), "Others");
  EXPECT_NE(germanAllFiles, "All Files");
  // Captions stay in the old language until ReCaption is called again.
  filter.ReCaption();
  EXPECT_EQ(filter.DialogFilterText(), "All Files|*.*");
  EXPECT_EQ(filter.StrTextFiles, "Text Files");
}

}  // namespace
}  // namespace kalvora
