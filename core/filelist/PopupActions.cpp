/*
 * Turns the view's selected rows into the item indexes, paths and clipboard text the popup actions
 * work on. Every function goes through SelectedItems, so rows are handled in ascending row order
 * and rows that map to no valid item are dropped.
 */
#include "core/filelist/PopupActions.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/filelist/FileList.h"

namespace kalvora {

namespace {

// Takes the parent folder from the path text alone: "/a/b/" and "/a/b" give "/a", "/a" gives "/",
// and a path without '/' gives an empty view, so all such paths share one folder.
std::string_view ContainingFolder(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

TIntArray SelectedItems(const TFileList& list, const TIntArray& selectedRows) {
  TIntArray rows = selectedRows;
  // Sorted so the result follows row order, whatever order the rows arrive in.
  std::sort(rows.begin(), rows.end());
  TIntArray items;
  for (const int32_t row : rows) {
    const int32_t item = list.ItemIndexOfRow(row);
    if (list.IsValidIndex(item)) items.push_back(item);
  }
  return items;
}

TIntArray PropertiesItems(const TFileList& list, const TIntArray& selectedRows) {
  TIntArray items = SelectedItems(list, selectedRows);
  if (items.size() > kMaxPropertiesWindows) items.resize(kMaxPropertiesWindows);
  return items;
}

TStrArray ExistingSelectedPaths(const TFileList& list, const TIntArray& selectedRows) {
  TStrArray paths;
  for (const int32_t item : SelectedItems(list, selectedRows)) {
    // With the error_code form, a path that cannot be checked counts as missing instead of
    // throwing.
    std::error_code error;
    const std::string& path = list.Items()[item].FilePath;
    if (std::filesystem::exists(path, error)) paths.push_back(path);
  }
  return paths;
}

TStrArray OneItemPerContainingFolder(const TFileList& list, const TIntArray& selectedRows) {
  std::set<std::string, std::less<>> folders;
  TStrArray paths;
  for (const int32_t item : SelectedItems(list, selectedRows)) {
    const std::string& path = list.Items()[item].FilePath;
    // emplace reports false for a folder already seen, so only the first path of each folder is
    // kept.
    if (folders.emplace(ContainingFolder(path)).second) paths.push_back(path);
  }
  return paths;
}

std::string ClipboardText(const TFileList& list, const TIntArray& selectedRows) {
  std::string text;
  for (const int32_t item : SelectedItems(list, selectedRows)) {
    if (!text.empty()) text += '\n';
    text += list.Items()[item].FilePath;
  }
  return text;
}

}  // namespace kalvora
