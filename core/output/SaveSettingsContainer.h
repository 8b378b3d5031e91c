// TSaveSettingsContainer: the model of the storage options below the option tabs. It decides where
// each converted file goes: over the source, or into a new file whose folder, name and extension
// come from three patterns expanded by its own TFileNameCreatorObj; and whether the source is
// deleted and the new file opened afterwards. The conversion run asks GetTargetFilePath for every
// source; the settings storage saves and loads the values; the command line sets them directly.
//
// The language layer lives here too: captions come from the text table, and the three pattern
// boxes show keep words and placeholders in the form of the current language (TranslatePattern);
// the name creator accepts every form. Paths and presets use "/".
//
// A view follows the model through OnDisplayChange and reports what the user did through the
// Change...ByUser calls, which raise OnChange. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/SettingsSections.h"
#include "core/common/Types.h"
#include "core/output/FileNameCreator.h"

namespace kalvora {

class TDocINI;

enum TSaveSettingsContainerStorageProfile {
  spCustom,
  spImgDefFromFile,
  spImgDefNew,
  spImgAllFromFile,
  spImgAllNew,
  spTextDefFromFile,
  spTextDefNew,
  spTextAndImgDefFromFile,
  spTextAndImgDefNew,
};

// Which word labels the format row.
enum TCaptionFormatSpr { capFormat, capFileExtension, capFormatAndFileExt };

// The list of one pattern box; the box's text is the matching Val... value.
struct TSaveSettingsComboBox {
  TStrArray Items;
  int32_t DropDownCount = 0;  // visible lines of the open list; 0 for the toolkit's default
};

// Keep words and placeholders of a pattern in the forms of a language number (German, Spanish and
// French have their own; every other language the English ones).
std::string TranslatePattern(std::string_view text, int32_t language);

class TSaveSettingsContainer final : public ISettingsSections {
 public:
  using TNotification = std::function<void(TSaveSettingsContainer& ASender)>;

  // The clock is the name creator's (dates in patterns); it must outlive the container.
  explicit TSaveSettingsContainer(const IClock& clock = SystemClock());

  [[nodiscard]] const std::string& ValFolder() const { return valFolder_; }
  void SetValFolder(std::string_view value);
  [[nodiscard]] const std::string& ValName() const { return valName_; }
  void SetValName(std::string_view value);
  [[nodiscard]] const std::string& ValFormat() const { return valFormat_; }
  void SetValFormat(std::string_view value);

  [[nodiscard]] bool OptOverwriteFile() const { return optOverwriteFile_; }
  void SetOptOverwriteFile(bool value);
  [[nodiscard]] bool OptDeleteOriginalFile() const { return optDeleteOriginalFile_; }
  void SetOptDeleteOriginalFile(bool value);
  [[nodiscard]] bool OptOpenFileAfterCreating() const { return optOpenFileAfterCreating_; }
  void SetOptOpenFileAfterCreating(bool value);

  // True: the format box accepts typed text; false: a choice from its list only.
  [[nodiscard]] bool AllowCustomFormat() const { return allowCustomFormat_; }
  void SetAllowCustomFormat(bool value);
  // Without the overwrite choice OptOverwriteFile is neither applied, saved nor loaded.
  [[nodiscard]] bool ShowOverwriteFile() const { return showOverwriteFile_; }
  void SetShowOverwriteFile(bool value);
  [[nodiscard]] bool ShowOpenFileAfterCreating() const { return showOpenFileAfterCreating_; }
  void SetShowOpenFileAfterCreating(bool value);
  [[nodiscard]] bool ShowDeleteOriginalFile() const { return showDeleteOriginalFile_; }
  void SetShowDeleteOriginalFile(bool value);
  // The three pattern rows and the delete-source choice only matter for a new file, so they are
  // out of use while the source is overwritten.
  [[nodiscard]] bool NewFileOptionsEnabled() const { return !(showOverwriteFile_ && optOverwriteFile_); }

  int32_t VerticalControlDistanceSmall = 3;  // pixels below a row
  int32_t VerticalControlDistanceLarge = 8;  // pixels above a row
  bool CreateFolderIfNotExists = true;
  int32_t FileInfoFileNumber = 1;  // 1-based number of the file being named; set by the caller
  int32_t FileInfoFileCount = 1;   // files of the run; set by the caller
  bool DefaultOptOpenFileAfterCreating = false;
  bool DefaultOptDeleteOriginalFile = false;
  bool DefaultOptOverwriteFile = false;

  [[nodiscard]] TSaveSettingsContainerStorageProfile StorageProfile() const { return storageProfile_; }
  // A new profile other than spCustom fills the three boxes with its presets, selects the first
  // suitable one of each (taking it as the value) and shows them in the current language.
  void SetStorageProfile(TSaveSettingsContainerStorageProfile value);

  [[nodiscard]] const TSaveSettingsComboBox& FolderBox() const { return folderBox_; }
  [[nodiscard]] const TSaveSettingsComboBox& NameBox() const { return nameBox_; }
  [[nodiscard]] const TSaveSettingsComboBox& FormatBox() const { return formatBox_; }
  // The format box entry that stands for ValFormat ("TXT - Text" for TXT), or -1; a list-only box
  // shows that entry.
  [[nodiscard]] int32_t FormatBoxIndex() const;
  // Where the folder picker opens: ValFolder when it names an existing folder, else "".
  [[nodiscard]] std::string FolderPickerStart() const;

  [[nodiscard]] const std::string& CaptionFolder() const { return captionFolder_; }
  void SetCaptionFolder(std::string_view value);
  [[nodiscard]] const std::string& CaptionName() const { return captionName_; }
  void SetCaptionName(std::string_view value);
  [[nodiscard]] const std::string& CaptionFormat() const { return captionFormat_; }
  void SetCaptionFormat(std::string_view value);
  [[nodiscard]] const std::string& CaptionOverwriteFile() const { return captionOverwriteFile_; }
  [[nodiscard]] const std::string& CaptionSaveAsNewFile() const { return captionSaveAsNewFile_; }
  [[nodiscard]] const std::string& CaptionOpenFileAfterCreating() const {
    return captionOpenFileAfterCreating_;
  }
  [[nodiscard]] const std::string& CaptionDeleteOriginalFile() const { return captionDeleteOriginalFile_; }

  // Takes effect at the next language change.
  TCaptionFormatSpr CaptionFormatSpr = capFormat;
  [[nodiscard]] int32_t Language() const { return language_; }

  TNotification OnChange;  // after every user change of a value
  // For the view: a value, option, caption or box content changed.
  TNotification OnDisplayChange;

  // The target of a source: the source itself while overwriting, else the patterns' result (a
  // target without any folder goes into the source's folder). With createFolder, or while
  // overwriting, the target folder is created when missing (CreateFolderIfNotExists); false when
  // that fails, or when the patterns leave no usable file name ("", "." or "..", or longer than a
  // file system allows). The folder is looked at on every call, so one removed since is made again.
  // Never looks at the target file itself.
  bool GetTargetFilePath(std::string_view source, std::string& target, bool createFolder);
  // Folder, name and extension from a full path; or name and extension from a path without a
  // folder. False (nothing changes) when the file name has no extension.
  bool SetFromTargetPath(std::string_view path);
  // The options whose controls are shown go back to their defaults; the patterns stay.
  void ResetOptions();
  void SaveSettings(TDocINI& doc, std::string_view section) const;
  void SaveSettings(TDocINI& doc, std::string_view section, bool) const override {
    SaveSettings(doc, section);
  }
  // Present keys only, and flags only when "0" or "1"; the patterns are then shown in the current
  // language.
  void LoadSettings(const TDocINI& doc, std::string_view section) override;
  void ResetSettings() override { ResetOptions(); }
  void SetLanguage(int32_t language) override;

  void ChangeFolderByUser(std::string_view text);
  void ChangeNameByUser(std::string_view text);
  // Keeps the text up to the first " - " (an entry such as "TXT - Text"), trimmed.
  void ChangeFormatByUser(std::string_view text);
  void ChangeOverwriteByUser(bool overwriteChecked);
  void ChangeOpenFileAfterCreatingByUser(bool value);
  void ChangeDeleteOriginalFileByUser(bool value);

 private:
  // Sets a text and tells the view, only when it differs.
  void Store(std::string& field, std::string_view value);
  void Store(bool& field, bool value);
  void PrepareNameCreator();
  // Creates the folder of a target path when it is missing and wanted.
  [[nodiscard]] bool EnsureTargetFolder(std::string_view target);
  void TranslateBoxes();
  void NotifyDisplay();
  void NotifyChange();

  TFileNameCreatorObj creator_;
  std::string valFolder_ = "<keep>";
  std::string valName_ = "%name%-1";
  std::string valFormat_ = "<keep>";
  bool optOverwriteFile_ = false;
  bool optDeleteOriginalFile_ = false;
  bool optOpenFileAfterCreating_ = false;
  bool allowCustomFormat_ = true;
  bool showOverwriteFile_ = true;
  bool showOpenFileAfterCreating_ = true;
  bool showDeleteOriginalFile_ = true;
  TSaveSettingsContainerStorageProfile storageProfile_ = spCustom;
  TSaveSettingsComboBox folderBox_{{"<keep>"}};
  TSaveSettingsComboBox nameBox_{{"<keep>"}};
  TSaveSettingsComboBox formatBox_{{"<keep>"}};
  std::string captionFolder_ = "Folder:";
  std::string captionName_ = "Name:";
  std::string captionFormat_ = "Format:";
  std::string captionOverwriteFile_ = "Overwrite File";
  std::string captionSaveAsNewFile_ = "Save as new File:";
  std::string captionOpenFileAfterCreating_ = "Open File after creating";
  std::string captionDeleteOriginalFile_ = "Delete original File";
  int32_t language_ = 0;
};

}  // namespace kalvora
