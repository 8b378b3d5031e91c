/*
 * Converts the column layout to and from the two stored setting texts, and saves and loads the
 * list's filter options and column layout in one settings section. Each entry is key=integer. Keys
 * are written with ColumnKey and resolved back through ParseColumnKey and Find, so an entry naming
 * a column this list lacks is skipped. Loading applies order and visibility before widths, then
 * rebuilds the columns once: fully when order or visibility changed, widths only when only widths
 * changed.
 */
#include "core/filelist/ListSettings.h"

#include <algorithm>
#include <charconv>

#include "core/base/DocINI.h"
#include "core/common/Folders.h"
#include "core/common/TextSplit.h"
#include "core/filelist/FileList.h"

namespace kalvora {

namespace {

// key "=" integer; false for anything else.
bool ParseEntry(std::string_view entry, std::string_view& key, int32_t& value) {
  // Splits at the first '=': "abc=1" gives key "abc" and value 1, and an entry with no '=' is
  // rejected.
  const size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return false;
  key = entry.substr(0, equals);
  const std::string_view digits = entry.substr(equals + 1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest must be the number: "abc=1x" and "abc=" fail, "abc=-5" parses, and a value
  // outside int32_t fails through ec.
  return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// Returns -1 when the key does not parse or names no column of this list.
int FindByKey(const TFileListColumns& columns, std::string_view key) {
  TFileListViewColumnType type = flvColNone;
  int32_t subIndex = 0;
  return ParseColumnKey(key, type, subIndex) ? columns.Find(type, subIndex) : -1;
}

}  // namespace

std::string ColumnsSettingText(const TFileListColumns& columns) {
  std::string text;
  // The stored order is the chooser's current order, e.g. two columns give "<key>=1|<key>=0".
  for (const int index : columns.ChooserList()) {
    const TFileListViewColumnInfo& info = columns.ColumnInfos()[index];
    if (!text.empty()) text += '|';
    text += ColumnKey(info.ColumnType, info.SubIndex);
    text += info.Visible ? "=1" : "=0";
  }
  return text;
}

std::string ColumnWidthsSettingText(const TFileListColumns& columns) {
  std::string text;
  for (const TFileListViewColumnInfo& info : columns.ColumnInfos()) {
    // Only widths that differ from the default are stored, so an all-default layout gives an empty
    // text.
    if (info.Width == info.DefaultWidth) continue;
    if (!text.empty()) text += '|';
    text += ColumnKey(info.ColumnType, info.SubIndex);
    text += '=';
    text += std::to_string(info.Width);
  }
  return text;
}

bool ApplyColumnsSetting(TFileListColumns& columns, std::string_view value) {
  const TFileListViewColumnInfos& infos = columns.ColumnInfos();
  TIntArray order;
  std::vector<bool> visible;
  // First pass: named entries in text order. Malformed, unknown, non-customizable and repeated
  // entries are dropped, and a repeat keeps its first occurrence. Any value other than 1 means
  // hidden.
  ForEachSplitPiece(value, "|", [&](std::string_view entry) {
    std::string_view key;
    int32_t flag = 0;
    if (!ParseEntry(entry, key, flag)) return;
    const int index = FindByKey(columns, key);
    if (index < 0 || !infos[index].Customizable) return;
    if (std::find(order.begin(), order.end(), index) != order.end()) return;
    order.push_back(index);
    visible.push_back(flag == 1);
  });
  // Second pass: chooser columns not named in the text are appended in ascending index order with
  // their current visibility, so columns missing from a stored text still get a place.
  TIntArray rest = columns.ChooserList();
  std::sort(rest.begin(), rest.end());
  for (const int index : rest) {
    if (std::find(order.begin(), order.end(), index) != order.end()) continue;
    order.push_back(index);
    visible.push_back(infos[index].Visible);
  }
  // These snapshots are taken just before the change, so the result reports only a real
  // difference; re-applying an identical text returns false.
  const TIntArray oldChooser = columns.ChooserList();
  const TIntArray oldVisible = columns.VisibleList();
  columns.SetChooserOrder(order, visible);
  return oldChooser != columns.ChooserList() || oldVisible != columns.VisibleList();
}

bool ApplyColumnWidthsSetting(TFileListColumns& columns, std::string_view value) {
  bool changed = false;
  ForEachSplitPiece(value, "|", [&](std::string_view entry) {
    std::string_view key;
    int32_t width = 0;
    if (!ParseEntry(entry, key, width)) return;
    const int index = FindByKey(columns, key);
    // Entries whose width already matches are skipped, so changed stays false when nothing
    // differs.
    if (index < 0 || columns.ColumnInfos()[index].Width == width) return;
    columns.SetWidth(index, width);
    changed = true;
  });
  return changed;
}

// Filter and search options are always written. The only-text-files flag is written only while
// that option is shown, and the columns only when customization is allowed, widths additionally
// only on request.
void TFileList::SaveListSettings(TDocINI& settings, std::string_view section, bool withWidths) const {
  settings.WriteString(section, "filter_name", nameFilter_.FilterStr);
  settings.WriteBool(section, "filter_name_matchcase", nameFilter_.FilterStrMatchCase);
  settings.WriteBool(section, "filter_name_regex", nameFilter_.FilterStrIsRegex);
  settings.WriteString(section, "filter_extension", extensionFilter_.CurrentText(","));
  settings.WriteBool(section, "subdirectories", SearchSubDirectories);
  settings.WriteBool(section, "hiddenfiles", AddHiddenFiles);
  settings.WriteBool(section, "filtersinglefiles", ApplyFilterForSingleFiles);
  settings.WriteString(section, "initialdir_search", LastFolder);
  if (ShowFilterOptOnlyTextFiles) settings.WriteBool(section, "onlytextfiles", AddOnlyTextFiles);
  if (!AllowColumnCustomization) return;
  settings.WriteString(section, "columns", ColumnsSettingText(columns_));
  if (withWidths) settings.WriteString(section, "columnwidths", ColumnWidthsSettingText(columns_));
}

void TFileList::LoadListSettings(const TDocINI& settings, std::string_view section) {
  std::string text;
  // The extensions are set only when the key exists, so a missing key keeps the current ones.
  if (settings.TryReadString(section, "filter_extension", text)) extensionFilter_.SetCurrentExtensions(text);

  const std::string filter = settings.ReadString(section, "filter_name", nameFilter_.FilterStr);
  const bool isRegex = settings.ReadBool(section, "filter_name_regex", nameFilter_.FilterStrIsRegex);
  const bool matchCase = settings.ReadBool(section, "filter_name_matchcase", nameFilter_.FilterStrMatchCase);
  // SetFilter runs only when the text, regex flag or case flag differs from the current filter.
  if (filter != nameFilter_.FilterStr || isRegex != nameFilter_.FilterStrIsRegex ||
      matchCase != nameFilter_.FilterStrMatchCase)
    nameFilter_.SetFilter(filter, isRegex, matchCase);

  SearchSubDirectories = settings.ReadBool(section, "subdirectories", SearchSubDirectories);
  AddHiddenFiles = settings.ReadBool(section, "hiddenfiles", AddHiddenFiles);
  ApplyFilterForSingleFiles = settings.ReadBool(section, "filtersinglefiles", ApplyFilterForSingleFiles);
  if (ShowFilterOptOnlyTextFiles)
    AddOnlyTextFiles = settings.ReadBool(section, "onlytextfiles", AddOnlyTextFiles);
  // A stored folder is taken only if it still exists; otherwise LastFolder keeps its value.
  if (settings.TryReadString(section, "initialdir_search", text) && FolderExists(text)) LastFolder = text;

  bool columnsChanged = false;
  // An empty "columns" value leaves the layout alone. FollowColumnsWithReaders runs after any
  // applied text, even when nothing changed.
  if (AllowColumnCustomization && settings.TryReadString(section, "columns", text) && !text.empty()) {
    columnsChanged = ApplyColumnsSetting(columns_, text);
    FollowColumnsWithReaders();
  }
  // Widths are read even when customization is off; the && means they are applied only when the
  // key exists.
  const bool widthsChanged =
      settings.TryReadString(section, "columnwidths", text) && ApplyColumnWidthsSetting(columns_, text);
  // A width change alone rebuilds with only the middle flag set. When the columns changed, the
  // full rebuild runs instead and no separate width rebuild follows.
  if (columnsChanged)
    RebuildColumns(true, true, true);
  else if (widthsChanged)
    RebuildColumns(false, true, false);
}

}  // namespace kalvora
