/*
 * Gives each column type its language caption, reader needs, offered status and saved key from the
 * type's descriptor, and ParseColumnKey turns a saved key back into its type and sub-index.
 * TFileListColumns keeps one record per known column in infos_ and two lists of indexes into it:
 * visible_ holds the display order and chooser_ holds the customizable columns in chooser order.
 * The shown code only ever appends to infos_, so the indexes stored in both lists stay valid.
 * Calling Clear and then AddColumn for each column builds the chooser and fixes each column's
 * defaults, which ResetToDefaultColumns later restores.
 */
#include "core/filelist/FileListColumns.h"

#include <algorithm>
#include <charconv>

#include "core/base/TextTable.h"
#include "core/filelist/ColumnDescriptors.h"

namespace kalvora {

std::string LanguageCaption(TFileListViewColumnType type) {
  const TColumnDescriptor& descriptor = ColumnDescriptor(type);
  // A zero text id means the type has no caption. A nonzero second id is appended after a single
  // space.
  if (descriptor.CaptionText == 0) return {};
  std::string caption = Txt(descriptor.CaptionText);
  if (descriptor.CaptionText2 != 0) {
    caption += ' ';
    caption += Txt(descriptor.CaptionText2);
  }
  return caption;
}

TInfoKindSet ColumnNeeds(TFileListViewColumnType type) {
  return ColumnDescriptor(type).Needs;
}

bool IsOfferedColumn(TFileListViewColumnType type) {
  return ColumnDescriptor(type).CellText != nullptr;
}

std::string ColumnKey(TFileListViewColumnType type, int32_t subIndex) {
  const char* key = ColumnDescriptor(type).Key;
  std::string text = key != nullptr ? key : "unknown";
  // Only the dynamic column carries its sub-index in the key, so sub-index 2 gives the descriptor
  // key followed by "2".
  if (type == flvColCustomDynamicContent) text += std::to_string(subIndex);
  return text;
}

bool ParseColumnKey(std::string_view key, TFileListViewColumnType& type, int32_t& subIndex) {
  // Types are tried in enum order and types that are not offered are skipped, so the key of an
  // unoffered type never parses.
  for (int t = flvColName; t < flvColMax; ++t) {
    const auto columnType = static_cast<TFileListViewColumnType>(t);
    if (!IsOfferedColumn(columnType)) continue;
    const std::string_view name = ColumnDescriptor(columnType).Key;
    if (columnType != flvColCustomDynamicContent) {
      if (key != name) continue;
      subIndex = 0;
    } else {
      // The dynamic key must be the prefix plus at least one more character, and the rest must
      // parse entirely as a non-negative decimal. The prefix plus "2" gives 2, while the prefix
      // plus "2x" or "-1" is rejected. type is written only on success.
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
  // Only types up to flvColStatus are registered here. A later offered type gets its record when
  // AddColumn first meets it.
  for (int t = flvColName; t <= flvColStatus; ++t) {
    const auto type = static_cast<TFileListViewColumnType>(t);
    if (!IsOfferedColumn(type)) continue;
    const TColumnDescriptor& descriptor = ColumnDescriptor(type);
    TFileListViewColumnInfo info;
    info.ColumnType = type;
    info.Caption = descriptor.Caption;
    info.DefaultWidth = info.Width = descriptor.Width;
    info.Alignment = descriptor.Alignment;
    infos_.push_back(std::move(info));
  }
  // SetDefaultColumns skips types without a record, so only the registered ones among these four
  // become visible.
  SetDefaultColumns({flvColName, flvColDate, flvColSize, flvColPath});
}

int TFileListColumns::Find(TFileListViewColumnType type, int32_t subIndex) const {
  for (size_t i = 0; i < infos_.size(); ++i)
    if (infos_[i].ColumnType == type && infos_[i].SubIndex == subIndex) return static_cast<int>(i);
  return -1;
}

TInfoKindSet TFileListColumns::VisibleNeeds() const {
  TInfoKindSet needs = 0;
  // The result is the union of the needs of the visible columns' types, each bit set once however
  // many columns share it.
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
  if (!IsOfferedColumn(type)) return -1;
  // The lookup uses sub-index 0, so this keeps a single record per type.
  int index = Find(type, 0);
  if (index < 0) {  // the dynamic column: its caption is the owner's
    TFileListViewColumnInfo info;
    info.ColumnType = type;
    infos_.push_back(std::move(info));
    index = static_cast<int>(infos_.size()) - 1;
  }
  TFileListViewColumnInfo& info = infos_[index];
  info.Customizable = true;
  info.Width = info.DefaultWidth = width;
  info.Visible = info.DefaultVisible = visible;
  // The index is removed from both lists first, so calling AddColumn again for the same type moves
  // the column to the end instead of listing it twice.
  std::erase(chooser_, index);
  std::erase(visible_, index);
  // After that removal the chooser length is the column's new place, so Position matches its
  // chooser slot.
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
    // Visible doubles as a seen flag here, so a type given twice is shown once, at its first
    // place.
    if (index < 0 || infos_[index].Visible) continue;
    infos_[index].Visible = true;
    visible_.push_back(index);
  }
}

// order and visible must have the same length and hold valid indexes. Columns missing from order
// keep their previous Position and Visible values.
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
    // Once changed is true the comparison is skipped, but every width is still reset.
    changed = changed || info.Width != info.DefaultWidth;
    info.Width = info.DefaultWidth;
  }
  return changed;
}

bool TFileListColumns::ResetToDefaultColumns() {
  TIntArray order = chooser_;
  // Sorting by DefaultPosition restores the order AddColumn gave. The stable sort keeps the
  // current chooser order among equal defaults.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return infos_[a].DefaultPosition < infos_[b].DefaultPosition; });
  std::vector<bool> visible;
  for (const int index : order) visible.push_back(infos_[index].DefaultVisible);
  const TIntArray oldVisible = visible_;
  const TIntArray oldChooser = chooser_;
  SetChooserOrder(order, visible);
  // The old lists are compared with the new ones, so applying defaults that are already in place
  // reports no change.
  return oldVisible != visible_ || oldChooser != chooser_;
}

}  // namespace kalvora
