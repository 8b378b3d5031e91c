// The columns of the file list: the column types (their facts are one descriptor each, see
// ColumnDescriptors.h), the column records the list knows, the visible list (display order) and the
// chooser list (all customizable columns, chooser order). Owned by the file list; user-interface
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Types.h"
#include "core/filelist/InfoRecords.h"

namespace kalvora {

enum TFileListViewColumnType : int32_t {
  flvColNone = 0,
  flvColName,
  flvColExt,
  flvColType,
  flvColSize,
  flvColDate,
  flvColPath,
  flvColFolder,
  flvColNumbering,
  flvColFileCountDirect,
  flvColFolderCountDirect,
  flvColFileCountAll,
  flvColFolderCountAll,
  flvColPathLength,
  flvColFolderLevel,
  flvColFolderDeepness,
  flvColDateModified,
  flvColDateAccessed,
  flvColDateCreated,
  flvColTextEncoding,
  flvColTextBOM,
  flvColTextEncodingWithBOM,
  flvColTextLineBreakType,
  flvColTextLineCount,
  flvColTextCharCount,
  flvColTextWordCount,
  flvColImageWidth,
  flvColImageHeight,
  flvColImageAspectRatio,
  flvColImageColorDepth,
  flvColImageResHoriz,
  flvColImageResVert,
  flvColImageImgCount,
  flvColAudioArtist,
  flvColAudioTitle,
  flvColAudioAlbum,
  flvColAudioTrack,
  flvColAudioDuration,
  flvColAudioYear,
  flvColAudioGenre,
  flvColAudioComment,
  flvColAudioSampleRate,
  flvColAudioBitRate,
  flvColAudioChannels,
  flvColVideoWidth,
  flvColVideoHeight,
  flvColVideoAspectRatio,
  flvColVideoDuration,
  flvColVideoFPS,
  flvColDocumentAuthor,
  flvColDocumentTitle,
  flvColDocumentPageCount,
  flvColAttributeHidden,
  flvColAttributeReadOnly,
  flvColAttributeRating,
  flvColAttributeLink,
  flvColCheckSumMD5,
  flvColCheckSumCRC32,
  flvColCheckSumCRC32B,
  flvColCheckSumSHA1,
  flvColCheckSumSHA2_224,
  flvColCheckSumSHA2_256,
  flvColCheckSumSHA2_384,
  flvColCheckSumSHA2_512,
  flvColCombinedWidth,
  flvColCombinedHeight,
  flvColCombinedAspectRatio,
  flvColCombinedDuration,
  flvColStatus,
  flvColCustomStr,
  flvColCustomInt,
  flvColCustomDynamicContent,
  flvColMax,
};

enum class TColumnAlignment { Left, Right, Center };

struct TFileListViewColumnInfo {
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Caption;
  int32_t SubIndex = 0;
  int32_t DefaultWidth = 0;
  int32_t Width = 0;
  bool DefaultVisible = false;
  bool Visible = false;
  int32_t DefaultPosition = 0;
  int32_t Position = 0;
  TColumnAlignment Alignment = TColumnAlignment::Left;
  bool Customizable = false;
};

using TFileListViewColumnInfos = std::vector<TFileListViewColumnInfo>;

// The caption of a column type in the loaded language; "" for types without a caption.
std::string LanguageCaption(TFileListViewColumnType type);
// The readers whose information a column shows (a bit per TInfoKind).
TInfoKindSet ColumnNeeds(TFileListViewColumnType type);
// Whether the list offers the type: it has a cell text (the media, image and document
// types have no reader in this program and are not offered; their numbers stay reserved).
bool IsOfferedColumn(TFileListViewColumnType type);
// "name", "size", ..., "dyn2"; "unknown" for a type without a key.
std::string ColumnKey(TFileListViewColumnType type, int32_t subIndex);
// The reverse of ColumnKey for offered types; false for an unknown key.
bool ParseColumnKey(std::string_view key, TFileListViewColumnType& type, int32_t& subIndex);

class TFileListColumns {
 public:
  // Registers every offered catalogue type (invisible, not customizable), then shows Name, Date,
  // Size and Path.
  TFileListColumns();

  [[nodiscard]] const TFileListViewColumnInfos& ColumnInfos() const { return infos_; }
  [[nodiscard]] const TIntArray& VisibleList() const { return visible_; }
  [[nodiscard]] const TIntArray& ChooserList() const { return chooser_; }
  [[nodiscard]] const TFileListViewColumnInfo& VisibleColumn(int displayIndex) const {
    return infos_[visible_[displayIndex]];
  }
  // Index into ColumnInfos, -1 when the list does not know the pair.
  [[nodiscard]] int Find(TFileListViewColumnType type, int32_t subIndex) const;
  // The readers the visible columns need.
  [[nodiscard]] TInfoKindSet VisibleNeeds() const;

  // Empties the visible and chooser lists; every column becomes hidden and not customizable.
  void Clear();
  // Makes the column of that type (sub-index 0) customizable with this width and visibility,
  // at the end of the chooser list (and the visible list when visible). Returns its index; -1 for
  // a type that is not offered.
  int AddColumn(TFileListViewColumnType type, bool visible, int32_t width);
  bool SetColumnCaption(TFileListViewColumnType type, int32_t subIndex, std::string_view caption);
  // The visible list becomes these columns, in this order.
  void SetDefaultColumns(const std::vector<TFileListViewColumnType>& types);
  // Replaces the chooser list (indexes of customizable columns) with their visibility; the
  // visible list follows it.
  void SetChooserOrder(const TIntArray& order, const std::vector<bool>& visible);
  void SetWidth(int index, int32_t width) { infos_[index].Width = width; }
  // Every width back to its default; true when one changed.
  bool ResetWidths();
  // The default chooser order and visibility; true when anything changed.
  bool ResetToDefaultColumns();

 private:
  TFileListViewColumnInfos infos_;
  TIntArray visible_;
  TIntArray chooser_;
};

}  // namespace kalvora
