/*
 * Implements the storage-options model. Programmatic setters store a value and tell the view
 * through OnDisplayChange, but only when the value differs. The Change...ByUser calls assign
 * directly and raise OnChange instead. SetStorageProfile fills the three preset boxes and takes
 * their first suitable entries as values. GetTargetFilePath first loads the current patterns and
 * counters into the name creator, since its Reset clears them, then builds and checks the target.
 * TranslatePattern turns every language's keep words and placeholder spellings into the English
 * forms, then into those of the requested language, and TranslateBoxes applies it to the values
 * and the box items.
 */
#include "core/output/SaveSettingsContainer.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/base/DocINI.h"
#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/Folders.h"
#include "core/common/TextRules.h"

namespace kalvora {
namespace {

// A longer word for "File Extension" does not fit the label column; the short one is used.
constexpr size_t kMaxExtensionWordBytes = 17;

// Presets are written with the English keep word; TranslateBoxes turns them into the current
// language's form afterwards.
constexpr std::string_view kKeep = "<keep>";

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again: "%folder" becomes "%ordner" once and the loop ends. Matching is
// case-sensitive.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

using TReplacements = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Pairs run in list order over the whole text, so longer forms must come first: if "%ordner" ran
// before "%ordner%/neu", the text would become "%folder%/neu" and the "/new" pair would no longer
// match.
void ReplaceEach(std::string& text, TReplacements replacements) {
  for (const auto& [from, to] : replacements) ReplaceAll(text, from, to);
}

// "TXT - Text" stands for TXT.
std::string FormatOfEntry(std::string_view entry) {
  // Without " - " the find gives npos and the whole entry is kept, so "JPG" stays "JPG".
  return std::string(TrimControls(entry.substr(0, entry.find(" - "))));
}

// A file system takes no longer name than this in bytes.
constexpr size_t kMaxFileNameBytes = 255;

bool HasUsableFileName(std::string_view path) {
  // With no "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the name; a path
  // ending in "/" gives an empty name and false.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  return !name.empty() && name != "." && name != ".." && name.size() <= kMaxFileNameBytes;
}

// Exactly these profiles offer the keep word as their first entry of each box.
bool IsFromFileProfile(TSaveSettingsContainerStorageProfile profile) {
  return profile == spImgDefFromFile || profile == spImgAllFromFile || profile == spTextDefFromFile ||
         profile == spTextAndImgDefFromFile;
}

const TStrArray& AllImageFormats() {
  // Built once on first use; the returned reference stays valid for the whole run.
  static const TStrArray formats = {
      "JPG - JPEG-Image",
      "PNG - Portable Network Graphics",
      "BMP - Bitmap",
      "DIP - Bitmap",
      "GIF - Graphics Interchange Format",
      "TIF - Tagged Image File Format",
      "TIFF - Tagged Image File Format",
      "ICO - Windows Icon",
      "ICNS - MacOS Icon",
      "CUR - Windows Cursor",
      "PSD - Photoshop Document",
      "PDD - Photoshop Document",
      "JFIF - JPEG-Image",
      "JPEG - JPEG-Image",
      "JPE - JPEG-Image",
      "JIF - JPEG-Image",
      "MNG - Multiple-Image Network Graphics",
      "JNG - JPEG Network Graphics",
      "PGM - Portable Gray Map",
      "PPM - Portable Pixel Map",
      "PAM - Portable Arbitrary Map",
      "PFM - Portable Float Map",
      "JP2 - JPEG2000",
      "J2K - JPEG2000",
      "J2C - JPEG2000",
      "JPX - JPEG2000",
      "JPC - JPEG2000",
      "DDS - DirectDraw Surface",
      "TGA - TrueVision Targa Image",
  };
  return formats;
}

TStrArray FormatPresets(TSaveSettingsContainerStorageProfile profile) {
  TStrArray items;
  // The keep word comes first, so in SetStorageProfile entry 0 keeps the source's extension for
  // these profiles, while the New profiles start with a real format such as "JPG". spCustom gives
  // an empty list.
  if (IsFromFileProfile(profile)) items.emplace_back(kKeep);
  auto append = [&items](std::initializer_list<const char*> formats) {
    items.insert(items.end(), formats.begin(), formats.end());
  };
  switch (profile) {
    case spImgDefFromFile:
    case spImgDefNew:
      append({"JPG", "PNG", "BMP"});
      break;
    case spImgAllFromFile:
    case spImgAllNew:
      // These entries carry a description after " - ", which FormatOfEntry strips when one is
      // taken as the value.
      items.insert(items.end(), AllImageFormats().begin(), AllImageFormats().end());
      break;
    case spTextDefFromFile:
    case spTextDefNew:
      append({"TXT", "DAT"});
      break;
    case spTextAndImgDefFromFile:
    case spTextAndImgDefNew:
      append({"TXT", "DAT", "JPG", "PNG", "BMP"});
      break;
    case spCustom:
      break;
  }
  return items;
}

}  // namespace

std::string TranslatePattern(std::string_view text, int32_t language) {
  std::string result = TFileNameCreatorObj::TranslateKeepWords(text, language);
  // Without a "%" there is no placeholder to rename; the keep words were already handled.
  if (result.find('%') == std::string::npos) return result;
  // First step: German, Spanish and French spellings become the English ones. The "%folder" prefix
  // also covers folder levels, e.g. "%ordner-2%" becomes "%folder-2%".
  ReplaceEach(result, {{"%ordner%/neu", "%folder%/new"},
                       {"%carpeta%/nuevo", "%folder%/new"},
                       {"%dossier%/nouveau", "%folder%/new"},
                       {"%ordner", "%folder"},
                       {"%dossier", "%folder"},
                       {"%carpeta", "%folder"},
                       {"%jjjj%", "%yyyy%"},
                       {"%jj%", "%yy%"},
                       {"%tt%", "%dd%"},
                       {"%t%", "%d%"}});
  // Second step: English to the target language; any other language keeps the English forms.
  // Example: "%ordner%/neu" for langNumES goes to "%folder%/new" and then to "%carpeta%/nuevo".
  switch (language) {
    case langNumDE:
      ReplaceEach(result, {{"%folder%/new", "%ordner%/neu"},
                           {"%folder", "%ordner"},
                           {"%yyyy%", "%jjjj%"},
                           {"%yy%", "%jj%"},
                           {"%dd%", "%tt%"},
                           {"%d%", "%t%"}});
      break;
    case langNumES:
      ReplaceEach(result, {{"%folder%/new", "%carpeta%/nuevo"}, {"%folder", "%carpeta"}});
      break;
    case langNumFR:
      ReplaceEach(result, {{"%folder%/new", "%dossier%/nouveau"}, {"%folder", "%dossier"}});
      break;
    default:
      break;
  }
  return result;
}

TSaveSettingsContainer::TSaveSettingsContainer(const IClock& clock) : creator_(clock) {}

void TSaveSettingsContainer::Store(std::string& field, std::string_view value) {
  if (field == value) return;
  field = value;
  NotifyDisplay();
}

void TSaveSettingsContainer::Store(bool& field, bool value) {
  if (field == value) return;
  field = value;
  NotifyDisplay();
}

void TSaveSettingsContainer::SetValFolder(std::string_view value) {
  Store(valFolder_, value);
}
void TSaveSettingsContainer::SetValName(std::string_view value) {
  Store(valName_, value);
}
void TSaveSettingsContainer::SetValFormat(std::string_view value) {
  Store(valFormat_, value);
}
void TSaveSettingsContainer::SetOptOverwriteFile(bool value) {
  Store(optOverwriteFile_, value);
}
void TSaveSettingsContainer::SetOptDeleteOriginalFile(bool value) {
  Store(optDeleteOriginalFile_, value);
}
void TSaveSettingsContainer::SetOptOpenFileAfterCreating(bool value) {
  Store(optOpenFileAfterCreating_, value);
}
void TSaveSettingsContainer::SetAllowCustomFormat(bool value) {
  Store(allowCustomFormat_, value);
}
void TSaveSettingsContainer::SetShowOverwriteFile(bool value) {
  Store(showOverwriteFile_, value);
}
void TSaveSettingsContainer::SetShowOpenFileAfterCreating(bool value) {
  Store(showOpenFileAfterCreating_, value);
}
void TSaveSettingsContainer::SetShowDeleteOriginalFile(bool value) {
  Store(showDeleteOriginalFile_, value);
}
void TSaveSettingsContainer::SetCaptionFolder(std::string_view value) {
  Store(captionFolder_, value);
}
void TSaveSettingsContainer::SetCaptionName(std::string_view value) {
  Store(captionName_, value);
}
void TSaveSettingsContainer::SetCaptionFormat(std::string_view value) {
  Store(captionFormat_, value);
}

void TSaveSettingsContainer::SetStorageProfile(TSaveSettingsContainerStorageProfile value) {
  // The same profile again leaves the boxes and the values as they are; spCustom only records the
  // profile.
  if (value == storageProfile_) return;
  storageProfile_ = value;
  if (value == spCustom) return;
  const bool fromFile = IsFromFileProfile(value);
  // Relies on the enum order: from spTextDefFromFile onward the profiles accept typed formats,
  // while the image-only profiles allow a choice from the list only.
  allowCustomFormat_ = value >= spTextDefFromFile;
  folderBox_.Items =
      fromFile ? TStrArray{std::string(kKeep), "%folder%/new", "%folder%/%yyyy%-%mm%-%tt%"} : TStrArray{};
  nameBox_.Items =
      fromFile ? TStrArray{std::string(kKeep), "%name%-1",        "%name%",           "%num%",
                           "%0num%-%abs%",     "%folder1%-%num%", "%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%"}
               : TStrArray{"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%"};
  formatBox_.Items = FormatPresets(value);
  // 25 visible lines for the long image list; the other profiles use the toolkit's default.
  formatBox_.DropDownCount = value == spImgAllFromFile || value == spImgAllNew ? 25 : 0;
  // The box shows the selected preset, so it is the value.
  if (fromFile) {
    valFolder_ = folderBox_.Items[0];
    // Entry 1 is "%name%-1", not the keep word, so a from-file profile starts with a name that
    // differs from the source's. New profiles leave folder and name as they were.
    valName_ = nameBox_.Items[1];
  }
  // "JPG - JPEG-Image" is stored as "JPG"; for from-file profiles the value is the keep word.
  if (!formatBox_.Items.empty()) valFormat_ = FormatOfEntry(formatBox_.Items[0]);
  // Brings the English presets and values into the current language and notifies the view once for
  // everything set above.
  TranslateBoxes();
}

void TSaveSettingsContainer::PrepareNameCreator() {
  std::string_view format = TrimControls(valFormat_);
  // Cuts at the first space, so an entry text "TXT - Text" still gives "TXT".
  format = format.substr(0, format.find(' '));
  // Reset sets FileNumber and FileCount to 1, so the run's counters are copied only after it.
  creator_.Reset();
  creator_.SetFolderNew(valFolder_);
  creator_.SetNameNew(valName_);
  creator_.SetExtensionNew(format);
  creator_.FileCount = FileInfoFileCount;
  creator_.FileNumber = FileInfoFileNumber;
}

bool TSaveSettingsContainer::EnsureTargetFolder(std::string_view target) {
  if (!CreateFolderIfNotExists) return true;
  const size_t slash = target.rfind('/');
  if (slash == std::string_view::npos) return true;  // no folder of its own to create
  // A slash at position 0 means a file in the root, whose folder is "/" rather than "".
  return EnsureFolder(target.substr(0, slash == 0 ? 1 : slash));
}

bool TSaveSettingsContainer::GetTargetFilePath(std::string_view source, std::string& target,
                                               bool createFolder) {
  // Overwriting counts only while its choice is shown; the folder is then ensured whatever
  // createFolder says.
  if (showOverwriteFile_ && optOverwriteFile_) {
    target = source;
    return EnsureTargetFolder(target);
  }
  PrepareNameCreator();
  target = creator_.BuildTargetPath(source);
  // An empty folder part (the user cleared the folder box) means the source's own folder rather
  // than whatever folder the process happens to run in.
  const std::string& sourceFolder = creator_.FolderOld();
  // Example: source "/data/in/a.png", folder pattern cleared, name "%name%", extension "jpg" gives
  // "a.jpg" and then "/data/in/a.jpg". A root folder "/" already ends in "/" and is not doubled. A
  // source without a folder leaves the target relative.
  if (target.find('/') == std::string::npos && !sourceFolder.empty())
    target.insert(0, sourceFolder.back() == '/' ? sourceFolder : sourceFolder + '/');
  // Checked before any folder is created, so a bad name creates nothing.
  if (!HasUsableFileName(target)) return false;
  return !createFolder || EnsureTargetFolder(target);
}

// The first entry whose part before " - " equals ValFormat exactly, letter case included; a typed
// format outside the list gives -1.
int32_t TSaveSettingsContainer::FormatBoxIndex() const {
  for (size_t i = 0; i < formatBox_.Items.size(); ++i)
    if (FormatOfEntry(formatBox_.Items[i]) == valFormat_) return static_cast<int32_t>(i);
  return -1;
}

std::string TSaveSettingsContainer::FolderPickerStart() const {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return !valFolder_.empty() && std::filesystem::is_directory(valFolder_, error) ? valFolder_ : std::string();
}

bool TSaveSettingsContainer::SetFromTargetPath(std::string_view path) {
  // SetFileNameOld succeeds only with both an extension dot and a "/".
  if (creator_.SetFileNameOld(path)) {
    SetValFolder(creator_.FolderOld());
    SetValName(creator_.NameOld());
    SetValFormat(creator_.ExtensionOld());
    return true;
  }
  // Here no "/" was found, so the path is the file name itself: "report.txt" gives name "report"
  // and format "txt". A path with no extension returns false.
  const std::string& extension = creator_.ExtensionOld();
  if (extension.empty()) return false;
  SetValName(path.substr(0, path.size() - extension.size() - 1));
  SetValFormat(extension);
  return true;
}

void TSaveSettingsContainer::ResetOptions() {
  // Hidden options keep their value; each setter notifies the view only on a real change.
  if (showOverwriteFile_) SetOptOverwriteFile(DefaultOptOverwriteFile);
  if (showDeleteOriginalFile_) SetOptDeleteOriginalFile(DefaultOptDeleteOriginalFile);
  if (showOpenFileAfterCreating_) SetOptOpenFileAfterCreating(DefaultOptOpenFileAfterCreating);
  TranslateBoxes();
}

void TSaveSettingsContainer::SaveSettings(TDocINI& doc, std::string_view section) const {
  doc.WriteString(section, "folder", valFolder_);
  doc.WriteString(section, "name", valName_);
  doc.WriteString(section, "format", valFormat_);
  // Flags are written only while shown, matching LoadSettings, which reads them only while shown.
  if (showOverwriteFile_) doc.WriteBool(section, "overwrite_file", optOverwriteFile_);
  if (showDeleteOriginalFile_) doc.WriteBool(section, "delete_original_file", optDeleteOriginalFile_);
  if (showOpenFileAfterCreating_)
    doc.WriteBool(section, "open_file_after_creating", optOpenFileAfterCreating_);
}

void TSaveSettingsContainer::LoadSettings(const TDocINI& doc, std::string_view section) {
  std::string text;
  // Going through the setters, loading notifies the view but raises no OnChange.
  if (doc.TryReadString(section, "folder", text)) SetValFolder(text);
  if (doc.TryReadString(section, "name", text)) SetValName(text);
  if (doc.TryReadString(section, "format", text)) SetValFormat(text);
  // A flag that is missing or neither "0" nor "1" keeps its value.
  if (showOverwriteFile_) SetOptOverwriteFile(doc.ReadBool(section, "overwrite_file", optOverwriteFile_));
  if (showDeleteOriginalFile_)
    SetOptDeleteOriginalFile(doc.ReadBool(section, "delete_original_file", optDeleteOriginalFile_));
  if (showOpenFileAfterCreating_)
    SetOptOpenFileAfterCreating(doc.ReadBool(section, "open_file_after_creating", optOpenFileAfterCreating_));
  // Stored patterns may be in another language's form; they are shown in the current one.
  TranslateBoxes();
}

void TSaveSettingsContainer::SetLanguage(int32_t language) {
  language_ = language;
  captionOverwriteFile_ = Txt(kTxtOverwriteOriginalFile);
  captionSaveAsNewFile_ = Txt(kTxtSaveAsNewFile) + ":";
  captionFolder_ = Txt(kTxtFolder) + ":";
  captionName_ = Txt(kTxtName) + ":";
  captionOpenFileAfterCreating_ = Txt(kTxtOpenFileAfterCreating);
  captionDeleteOriginalFile_ = Txt(kTxtDeleteOriginalFile);
  const std::string& longWord = Txt(kTxtFileExtension);
  // The limit counts bytes, so a translated word with multi-byte letters reaches 17 sooner than
  // its letter count suggests.
  const std::string& extensionWord = longWord.size() > kMaxExtensionWordBytes ? Txt(kTxtExtension) : longWord;
  // CaptionFormatSpr is read only here, which is why a change shows at the next language change.
  switch (CaptionFormatSpr) {
    case capFormat:
      captionFormat_ = Txt(kTxtFormat) + ":";
      break;
    case capFileExtension:
      captionFormat_ = extensionWord + ":";
      break;
    case capFormatAndFileExt:
      captionFormat_ = Txt(kTxtFormat) + "/" + extensionWord + ":";
      break;
  }
  TranslateBoxes();
}

// Rewrites each value together with the items of its box, then notifies the view unconditionally.
void TSaveSettingsContainer::TranslateBoxes() {
  for (auto [value, box] : {std::pair{&valFolder_, &folderBox_}, std::pair{&valName_, &nameBox_},
                            std::pair{&valFormat_, &formatBox_}}) {
    *value = TranslatePattern(*value, language_);
    for (auto& item : box->Items) item = TranslatePattern(item, language_);
  }
  NotifyDisplay();
}

void TSaveSettingsContainer::ChangeFolderByUser(std::string_view text) {
  // No NotifyDisplay here, since the view already shows what the user typed; OnChange is raised
  // even when the text is unchanged.
  valFolder_ = text;
  NotifyChange();
}

void TSaveSettingsContainer::ChangeNameByUser(std::string_view text) {
  valName_ = text;
  NotifyChange();
}

void TSaveSettingsContainer::ChangeFormatByUser(std::string_view text) {
  // "TXT - Text" picked from the list is stored as "TXT".
  valFormat_ = FormatOfEntry(text);
  NotifyChange();
}

void TSaveSettingsContainer::ChangeOverwriteByUser(bool overwriteChecked) {
  optOverwriteFile_ = overwriteChecked;
  NotifyChange();
}

void TSaveSettingsContainer::ChangeOpenFileAfterCreatingByUser(bool value) {
  optOpenFileAfterCreating_ = value;
  NotifyChange();
}

void TSaveSettingsContainer::ChangeDeleteOriginalFileByUser(bool value) {
  optDeleteOriginalFile_ = value;
  NotifyChange();
}

void TSaveSettingsContainer::NotifyDisplay() {
  // An empty std::function is skipped, so a container without a view works.
  if (OnDisplayChange) OnDisplayChange(*this);
}

void TSaveSettingsContainer::NotifyChange() {
  if (OnChange) OnChange(*this);
}

}  // namespace kalvora
