/*
 * Fills the components the caller owns with this product's fixed settings: the program object's
 * identity, languages and batch keys, the file list's adding rules and readers, the list view
 * options, the column table with its path captions, and the storage profile. CreateFileListColumns
 * clears the list's columns first, so it can run again. It ends by calling
 * SetFileListPathCaptions, which can also be called alone to renew those two captions in the
 * loaded language.
 */
#include "core/app/ProductSetUp.h"

#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/frame/BatchKeys.h"
#include "core/frame/CommandLine.h"

namespace kalvora {

namespace {

// One row of the column table: the column, whether it starts visible and its starting width.
struct TColumnSetUp {
  TFileListViewColumnType Type;
  bool Visible;
  int32_t Width;
};

// CreateFileListColumns adds the columns in this order.
constexpr TColumnSetUp kColumns[] = {
    {flvColNumbering, false, 70},
    {flvColName, true, 170},
    {flvColFolder, false, 80},
    {flvColExt, true, 75},
    {flvColType, false, 100},
    {flvColStatus, true, 75},
    {flvColTextEncoding, true, 100},
    {flvColTextBOM, true, 50},
    {flvColTextLineBreakType, true, 95},
    {flvColTextLineCount, false, 70},
    {flvColTextCharCount, false, 70},
    {flvColTextWordCount, false, 70},
    {flvColSize, true, 100},
    {flvColDateCreated, false, 100},
    {flvColDateModified, false, 100},
    {flvColDateAccessed, false, 100},
    {flvColAttributeHidden, false, 100},
    {flvColAttributeReadOnly, false, 100},
    {flvColPath, true, 150},
    {flvColCustomDynamicContent, true, 150},
    {flvColCheckSumMD5, false, 100},
    {flvColCheckSumCRC32, false, 100},
    {flvColCheckSumCRC32B, false, 100},
};

}  // namespace

void SetUpProgram(TVexProgObj& program) {
  program.ProgID = "KV";
  program.SetProgName("Kalvora");
  program.ProgNameDE = "Kalvora";
  program.ProgYear = "2013";
  program.SetProgFileExtSettings("kvs");
  program.SetLanguages(kProductLanguages);
  program.SetEnableBatchProcessor(true);
  program.SetIntroductionTexts(7, 8, 9, 10);
  program.SettingsTabs().ProgramShortCut = true;
  program.SettingsTabs().AutoStart = true;
  // Only keys of conversion scope are registered, each with its default value.
  for (const TBatchKey& key : BatchKeys())
    if (key.Scope == TBatchKeyScope::Conversion) program.RegisterKey(key.Name, key.Default);
}

void SetUpFileList(TFileList& list) {
  list.AllowDublicates = false;
  list.AllowColumnCustomization = true;
  list.AddOnlyTextFiles = true;
  list.AddOnlyTextFilesDefault = true;
  list.ShowFilterOptOnlyTextFiles = true;
  list.SetDateFormat("dd.mm.yyyy hh:nn:ss");
  list.CollectFilesRemoved = true;
  list.FileListExportExt = "filelist";
  list.SetReadOutTextInfo(true);
  list.ReadOutDates = true;
}

TFileListViewOptions MainWindowListViewOptions() {
  TFileListViewOptions options;
  options.AllowItemRearranging = false;
  options.OpenFileOnDoubleClick = false;
  options.ShowStandardPopUpMenu = true;
  return options;
}

void CreateFileListColumns(TFileList& list) {
  list.ClearColumns();
  for (const TColumnSetUp& column : kColumns) list.AddColumn(column.Type, column.Visible, column.Width);
  SetFileListPathCaptions(list);
}

void SetFileListPathCaptions(TFileList& list) {
  // The path column and the custom-content column are captioned as the old and the new file name,
  // built from the text table.
  list.SetColumnCaption(flvColPath, 0, Txt(kTxtFileName) + " " + Txt(kTxtOld));
  list.SetColumnCaption(flvColCustomDynamicContent, 0, Txt(kTxtFileName) + " " + Txt(kTxtNew));
}

void SetUpStorage(TSaveSettingsContainer& storage) {
  storage.CaptionFormatSpr = capFileExtension;
  storage.SetStorageProfile(spTextDefFromFile);
  storage.SetValFolder(kKeepPattern);
  // The name pattern adds "-1" after %name%, while folder and format keep kKeepPattern.
  storage.SetValName("%name%-1");
  storage.SetValFormat(kKeepPattern);
}

}  // namespace kalvora
