#include "core/filelist/FileListColumns.h"

#include <algorithm>
#include <charconv>

#include "core/base/TextTable.h"

namespace kalvora {

namespace {

constexpr TColumnCatalogueEntry kCatalogue[] = {
    {"", 0, false, "unknown"},
    {"Name", 150, false, "name"},
    {"Format", 80, false, "ext"},
    {"Type", 90, false, "type"},
    {"Size", 100, true, "size"},
    {"Date", 135, false, "date"},
    {"Path", 300, false, "path"},
    {"Folder", 90, false, "folder"},
    {"Number", 90, true, "numbering"},
    {"File Count Direct", 90, true, "filecount_direct"},
    {"Folder Count Direct", 90, true, "foldercount_direct"},
    {"File Count", 90, true, "filecount_all"},
    {"Folder Count", 90, true, "foldercount_all"},
    {"Path Length", 90, true, "pathlength"},
    {"Folder Level", 90, true, "folderlevel"},
    {"Deepness", 90, true, "folderdeepness"},
    {"Modified", 135, false, "date_modified"},
    {"Accessed", 135, false, "date_accessed"},
    {"Created", 135, false, "date_created"},
    {"Encoding", 100, false, "text_encoding"},
    {"BOM", 45, false, "text_bom"},
    {"Encoding", 110, false, "text_encodingwithbom"},
    {"Line Break", 95, false, "text_linebreaktype"},
    {"Lines", 70, true, "text_linecount"},
    {"Characters", 70, true, "text_charcount"},
    {"Words", 70, true, "text_wordcount"},
    {"Width", 80, true, "image_width"},
    {"Height", 80, true, "image_height"},
    {"Aspect Ratio", 110, true, "image_aspectratio"},
    {"Color Depth", 80, true, "image_colordepth"},
    {"Horizontal Resolution", 80, true, "image_reshoriz"},
    {"Vertical Resolution", 80, true, "image_resvert"},
    {"Image Count", 80, true, "image_imgcount"},
    {"Artist", 100, false, "audio_artist"},
    {"Title", 120, false, "audio_title"},
    {"Album", 120, false, "audio_album"},
    {"Track", 60, false, "audio_track"},
    {"Duration", 70, false, "audio_duration"},
    {"Year", 60, false, "audio_year"},
    {"Genre", 90, false, "audio_genre"},
    {"Comment", 120, false, "audio_comment"},
    {"SampleRate", 75, true, "audio_samplerate"},
    {"BitRate", 75, true, "audio_bitrate"},
    {"Channels", 75, false, "audio_channels"},
    {"Width", 80, true, "video_width"},
    {"Height", 80, true, "video_height"},
    {"Aspect Ratio", 110, true, "video_aspectratio"},
    {"Duration", 70, true, "video_duration"},
    {"FPS", 60, true, "video_fps"},
    {"Author", 120, false, "document_author"},
    {"Title", 120, false, "document_title"},
    {"Page Count", 75, true, "document_pagecount"},
    {"Hidden", 110, false, "attribute_hidden"},
    {"ReadOnly", 110, false, "attribute_readonly"},
    {"Rating", 75, true, "attribute_rating"},
    {"Link", 150, false, "attribute_link"},
    {"MD5", 90, false, "checksum_md5"},
    {"CRC32", 90, false, "checksum_crc32"},
    {"CRC32B", 90, false, "checksum_crc32b"},
    {"SHA1", 90, false, "checksum_sha1"},
    {"SHA224", 90, false, "checksum_sha224"},
    {"SHA256", 90, false, "checksum_sha256"},
    {"SHA384", 90, false, "checksum_sha384"},
    {"SHA512", 90, false, "checksum_sha512"},
    {"Width", 80, true, "combined_width"},
    {"Height", 80, true, "combined_height"},
    {"Aspect Ratio", 110, true, "combined_aspectratio"},
    {"Duration", 70, true, "combined_duration"},
    {"Status", 110, false, "status"},
    {"", 0, false, "str"},
    {"", 0, false, "int"},
    {"", 0, false, "dyn"},
    {"", 0, false, "unknown"},
};
static_assert(std::size(kCatalogue) == flvColMax + 1);

// Text numbers of the captions; a second number is joined to the first with a space.
constexpr int kCaptionTexts[flvColStatus + 1][2] = {
    {0, 0},     {58, 0},  {64, 0},  {115, 0}, {116, 0}, {117, 0}, {118, 0}, {119, 0}, {120, 0}, {17, 121},
    {122, 121}, {123, 0}, {124, 0}, {125, 0}, {126, 0}, {127, 0}, {107, 0}, {128, 0}, {129, 0}, {29, 0},
    {130, 0},   {29, 0},  {131, 0}, {132, 0}, {94, 0},  {96, 0},  {133, 0}, {136, 0}, {139, 0}, {140, 0},
    {141, 0},   {142, 0}, {143, 0}, {145, 0}, {146, 0}, {147, 0}, {148, 0}, {149, 0}, {150, 0}, {152, 0},
    {153, 0},   {155, 0}, {156, 0}, {157, 0}, {133, 0}, {136, 0}, {139, 0}, {149, 0}, {158, 0}, {159, 0},
    {146, 0},   {160, 0}, {161, 0}, {162, 0}, {163, 0}, {164, 0}, {165, 0}, {166, 0}, {167, 0}, {168, 0},
    {169, 0},   {170, 0}, {173, 0}, {175, 0}, {133, 0}, {136, 0}, {139, 0}, {149, 0}, {41, 0},
};

constexpr TInfoKindSet Bit(TInfoKind kind) {
  return TInfoKindSet{1} << kind;
}

bool IsCustom(TFileListViewColumnType type) {
  return type == flvColCustomStr || type == flvColCustomInt || type == flvColCustomDynamicContent;
}

}  // namespace

const TColumnCatalogueEntry& ColumnCatalogue(TFileListViewColumnType type) {
  return kCatalogue[type >= flvColNone && type <= flvColMax ? type : flvColNone];
}

std::string LanguageCaption(TFileListViewColumnType type) {
  if (type <= flvColNone || type > flvColStatus) return {};
  std::string caption = Txt(kCaptionTexts[type][0]);
  if (kCaptionTexts[type][1] != 0) {
    caption += ' ';
    caption += Txt(kCaptionTexts[type][1]);
  }
  return caption;
}

TInfoKindSet ColumnNeeds(TFileListViewColumnType type) {
  if ((type >= flvColFileCountDirect && type <= flvColFolderCountAll) || type == flvColFolderDeepness)
    return Bit(ikFolder);
  if (type >= flvColTextEncoding && type <= flvColTextWordCount) return Bit(ikText);
  if (type >= flvColImageWidth && type <= flvColImageImgCount) return Bit(ikImage);
  if (type >= flvColAudioArtist && type <= flvColAudioChannels) return Bit(ikAudio);
  if (type >= flvColVideoWidth && type <= flvColVideoFPS) return Bit(ikVideo);
  if (type >= flvColDocumentAuthor && type <= flvColDocumentPageCount) return Bit(ikDocument);
  if (type == flvColAttributeRating || type == flvColAttributeLink) return Bit(ikAttributes);
  if (type >= flvColCheckSumMD5 && type <= flvColCheckSumSHA2_512) return Bit(ikCheckSums);
  if (type >= flvColCombinedWidth && type <= flvColCombinedAspectRatio) return Bit(ikImage) | Bit(ikVideo);
  if (type == flvColCombinedDuration) return Bit(ikAudio) | Bit(ikVideo);
  return 0;
}

std::string ColumnKey(TFileListViewColumnType type, int32_t subIndex) {
  std::string key = ColumnCatalogue(type).Key;
  if (IsCustom(type)) key += std::to_string(subIndex);
  return key;
}

bool ParseColumnKey(std::string_view key, TFileListViewColumnType& type, int32_t& subIndex) {
  for (int t = flvColName; t < flvColMax; ++t) {
    const std::string_view name = kCatalogue[t].Key;
    const auto columnType = static_cast<TFileListViewColumnType>(t);
    if (!IsCustom(columnType)) {
      if (key != name) continue;
      subIndex = 0;
    } else {
      if (key.size() <= name.size() || key.substr(0, name.size()) != name) continue;
      const std::string_view digits = key.substr(name.size());
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), subIndex);
      if (ec != std::errc() || end != digits.data() + digits.size() || subIndex < 0) continue;
    }
    type = columnType;
    return true;
  }
  return false;
}

TFileListColumns::TFileListColumns() {
  for (int t = flvColName; t <= flvColStatus; ++t) {
    const auto type = static_cast<TFileListViewColumnType>(t);
    const TColumnCatalogueEntry& entry = kCatalogue[t];
    TFileListViewColumnInfo info;
    info.ColumnType = type;
    info.Caption = entry.Caption;
    info.DefaultWidth = info.Width = entry.Width;
    info.Alignment = entry.RightAligned ? TColumnAlignment::Right : TColumnAlignment::Left;
    infos_.push_back(std::move(info));
  }
  SetDefaultColumns({flvColName, flvColDate, flvColSize, flvColPath});
}

int TFileListColumns::Find(TFileListViewColumnType type, int32_t subIndex) const {
  for (size_t i = 0; i < infos_.size(); ++i)
    if (infos_[i].ColumnType == type && infos_[i].SubIndex == subIndex) return static_cast<int>(i);
  return -1;
}

TInfoKindSet TFileListColumns::VisibleNeeds() const {
  TInfoKindSet needs = 0;
  for (const int index : visible_) needs |= ColumnNeeds(infos_[index].ColumnType);
  return needs;
}

void TFileListColumns::Clear() {
  visible_.clear();
  chooser_.clear();
  for (TFileListViewColumnInfo& info : infos_) {
    info.Visible = info.DefaultVisible = false;
    info.Customizable = false;
  }
}

int TFileListColumns::AddColumn(TFileListViewColumnType type, bool visible, int32_t width) {
  if (type <= flvColNone || type >= flvColMax) return -1;
  int index = Find(type, 0);
  if (index < 0) {
    TFileListViewColumnInfo info;
    info.ColumnType = type;
    infos_.push_back(std::move(info));
    index = static_cast<int>(infos_.size()) - 1;
    if (type == flvColCustomStr) customStrCount_ = std::max(customStrCount_, 1);
    if (type == flvColCustomInt) customIntCount_ = std::max(customIntCount_, 1);
  }
  TFileListViewColumnInfo& info = infos_[index];
  info.Customizable = true;
  info.Width = info.DefaultWidth = width;
  info.Visible = info.DefaultVisible = visible;
  std::erase(chooser_, index);
  std::erase(visible_, index);
  info.Position = info.DefaultPosition = static_cast<int32_t>(chooser_.size());
  chooser_.push_back(index);
  if (visible) visible_.push_back(index);
  return index;
}

bool TFileListColumns::SetColumnCaption(TFileListViewColumnType type, int32_t subIndex,
                                        std::string_view caption) {
  const int index = Find(type, subIndex);
  if (index < 0) return false;
  infos_[index].Caption.assign(caption);
  return true;
}

void TFileListColumns::SetDefaultColumns(const std::vector<TFileListViewColumnType>& types) {
  visible_.clear();
  for (TFileListViewColumnInfo& info : infos_) info.Visible = false;
  for (const TFileListViewColumnType type : types) {
    const int index = Find(type, 0);
    if (index < 0 || infos_[index].Visible) continue;
    infos_[index].Visible = true;
    visible_.push_back(index);
  }
}

void TFileListColumns::SetChooserOrder(const TIntArray& order, const std::vector<bool>& visible) {
  chooser_ = order;
  visible_.clear();
  for (size_t place = 0; place < order.size(); ++place) {
    TFileListViewColumnInfo& info = infos_[order[place]];
    info.Position = static_cast<int32_t>(place);
    info.Visible = visible[place];
    if (info.Visible) visible_.push_back(order[place]);
  }
}

bool TFileListColumns::ResetWidths() {
  bool changed = false;
  for (TFileListViewColumnInfo& info : infos_) {
    changed = changed || info.Width != info.DefaultWidth;
    info.Width = info.DefaultWidth;
  }
  return changed;
}

bool TFileListColumns::ResetToDefaultColumns() {
  TIntArray order = chooser_;
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return infos_[a].DefaultPosition < infos_[b].DefaultPosition; });
  std::vector<bool> visible;
  for (const int index : order) visible.push_back(infos_[index].DefaultVisible);
  const TIntArray oldVisible = visible_;
  const TIntArray oldChooser = chooser_;
  SetChooserOrder(order, visible);
  return oldVisible != visible_ || oldChooser != chooser_;
}

}  // namespace kalvora
