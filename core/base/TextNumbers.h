// The numbers of the texts the core shows, by name (the tables are lang/*.txt; every number is
// listed in docs/text-numbers.md). Txt(kTxtFiles) reads better and greps better than Txt(17).
#pragma once

#include <cstdint>

namespace kalvora {

// These numbers index the table Txt reads. A number outside the loaded table gives an empty text,
// so a wrong constant shows as a blank caption.
inline constexpr int32_t kTxtInformation = 1;
inline constexpr int32_t kTxtOK = 2;
inline constexpr int32_t kTxtWarning = 3;
inline constexpr int32_t kTxtNo = 4;
inline constexpr int32_t kTxtConfirmation = 5;
inline constexpr int32_t kTxtError = 7;
inline constexpr int32_t kTxtAll = 8;
inline constexpr int32_t kTxtOnlySelected = 9;
inline constexpr int32_t kTxtYesToAll = 10;
inline constexpr int32_t kTxtNoToAll = 13;
inline constexpr int32_t kTxtGeneral = 14;
inline constexpr int32_t kTxtConvert = 15;
inline constexpr int32_t kTxtFile = 16;
inline constexpr int32_t kTxtFiles = 17;
inline constexpr int32_t kTxtChanges = 18;
inline constexpr int32_t kTxtOptions = 19;
inline constexpr int32_t kTxtAddFilesMenu = 20;
inline constexpr int32_t kTxtAddFilesFromFolder = 21;
inline constexpr int32_t kTxtRemoveSelected = 23;
inline constexpr int32_t kTxtRemoveNotSelected = 24;
inline constexpr int32_t kTxtRemoveAll = 25;
inline constexpr int32_t kTxtExportFileList = 26;
inline constexpr int32_t kTxtImportFileList = 27;
inline constexpr int32_t kTxtLineBreaks = 28;
inline constexpr int32_t kTxtEncoding = 29;
inline constexpr int32_t kTxtReadAs = 30;
inline constexpr int32_t kTxtSaveAs = 31;
inline constexpr int32_t kTxtWriteBOM = 32;
inline constexpr int32_t kTxtKeep = 33;
inline constexpr int32_t kTxtAutoDetect = 34;
inline constexpr int32_t kTxtSystemLineBreak = 35;
inline constexpr int32_t kTxtCentralEuropean = 36;
inline constexpr int32_t kTxtCyrillic = 37;
inline constexpr int32_t kTxtWesternEuropean = 39;
inline constexpr int32_t kTxtProcessingFiles = 40;
inline constexpr int32_t kTxtStatus = 41;
inline constexpr int32_t kTxtCurrentFile = 42;
inline constexpr int32_t kTxtSourceFile = 43;
inline constexpr int32_t kTxtTargetFile = 44;
inline constexpr int32_t kTxtOverwriteQuestion = 45;
inline constexpr int32_t kTxtRememberDecision = 46;
inline constexpr int32_t kTxtFileAlreadyExists = 47;
inline constexpr int32_t kTxtOverwriteDescription = 48;
inline constexpr int32_t kTxtCurrentFolder = 49;
inline constexpr int32_t kTxtSearchedFiles = 50;
inline constexpr int32_t kTxtSearchedFolders = 51;
inline constexpr int32_t kTxtFound = 52;
inline constexpr int32_t kTxtLastFound = 53;
inline constexpr int32_t kTxtSearchFolder = 54;
inline constexpr int32_t kTxtName = 58;
inline constexpr int32_t kTxtExtension = 59;
inline constexpr int32_t kTxtFormat = 64;
inline constexpr int32_t kTxtDocuments = 98;
inline constexpr int32_t kTxtImages = 99;
inline constexpr int32_t kTxtAllFiles = 104;
inline constexpr int32_t kTxtFonts = 106;
inline constexpr int32_t kTxtModified = 107;
inline constexpr int32_t kTxtNotModified = 108;
inline constexpr int32_t kTxtInvalidFilename = 109;
inline constexpr int32_t kTxtLoadingFailed = 110;
inline constexpr int32_t kTxtProcessingFailed = 111;
inline constexpr int32_t kTxtCouldNotCreate = 112;
inline constexpr int32_t kTxtFileNotFound = 113;
inline constexpr int32_t kTxtSavingFailed = 114;
inline constexpr int32_t kTxtFolder = 119;
inline constexpr int32_t kTxtDeleted = 134;
inline constexpr int32_t kTxtNotDeleted = 135;
inline constexpr int32_t kTxtSaved = 137;
inline constexpr int32_t kTxtLoaded = 138;
inline constexpr int32_t kTxtYes = 144;
inline constexpr int32_t kTxtCancel = 151;
inline constexpr int32_t kTxtOpen = 172;
inline constexpr int32_t kTxtExit = 174;
inline constexpr int32_t kTxtMono = 176;
inline constexpr int32_t kTxtStorageOptions = 177;
inline constexpr int32_t kTxtStereo = 179;
inline constexpr int32_t kTxtMultiChannel = 180;
inline constexpr int32_t kTxtUnknown = 181;
// SetProgramTexts joins text 226, a space and this text into entry 763; text 185 forms entry 762
// the same way.
inline constexpr int32_t kTxtNew = 184;
inline constexpr int32_t kTxtOld = 185;
inline constexpr int32_t kTxtFileList = 201;
inline constexpr int32_t kTxtOverwriteOriginalFile = 203;
inline constexpr int32_t kTxtSaveAsNewFile = 204;
inline constexpr int32_t kTxtOpenFileAfterCreating = 205;
inline constexpr int32_t kTxtDeleteOriginalFile = 206;
inline constexpr int32_t kTxtFileExtension = 207;
inline constexpr int32_t kTxtOneFileSelected = 209;
// First part of the composed entries 762 and 763.
inline constexpr int32_t kTxtFileName = 226;
// LoadLanguage pairs this with the Greek own name at 745 to build entry 751: the own name alone
// when both are equal, otherwise own + " (" + this + ")".
inline constexpr int32_t kTxtGreek = 363;
// SetDerivedTexts overwrites this with text 425 followed by "...", after the tables are copied, so
// any translation given for 426 is replaced.
inline constexpr int32_t kTxtConfigureColumns = 426;
inline constexpr int32_t kTxtColumnsDescription = 427;
inline constexpr int32_t kTxtTextFiles = 463;
inline constexpr int32_t kTxtNoStoredSettings = 667;
// Lies below the 773 entries the table holds after a load, above the composed entries 762 to 765,
// and is a separate text from kTxtAddFilesMenu.
inline constexpr int32_t kTxtAddFiles = 766;
inline constexpr int32_t kTxtNoTabActive = 767;
inline constexpr int32_t kTxtFilesSelected = 768;

}  // namespace kalvora
