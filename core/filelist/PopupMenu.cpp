/*
 * Describes the popup menu as data: a fixed line table, a caption lookup, and visibility rules
 * computed from a TPopupMenuState snapshot. The view gathers that state with PopupMenuState when
 * the menu opens. It then asks PopupItemVisible or OwnerItemVisible for each line and passes the
 * answers to VisibleMenuLines, which decides which separators remain.
 */
#include "core/filelist/PopupMenu.h"

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/filelist/CellText.h"
#include "core/filelist/FileList.h"

namespace kalvora {

namespace {

// Builders for the line table; only owner lines use the position field.
TPopupLine Item(TPopupItemId id) {
  return {TPopupLineKind::Item, id, 0};
}
TPopupLine Separator() {
  return {TPopupLineKind::Separator, pmiNone, 0};
}
TPopupLine Owners(int32_t position) {
  return {TPopupLineKind::OwnerItems, pmiNone, position};
}

// A text id for Txt, plus whether the caption gets a trailing "...".
struct TCaption {
  int32_t Text;
  bool Dots;
};

TCaption CaptionOf(TPopupItemId id) {
  switch (id) {
    case pmiOpen:
      return {kTxtOpen, true};
    case pmiOpenContainingFolder:
      return {kTxtOpenContainingFolder, false};
    case pmiRemoveAll:
      return {kTxtRemoveAllFiles, false};
    case pmiRemoveSelected:
      return {kTxtRemoveSelectedFiles, false};
    case pmiRemoveNotSelected:
      return {kTxtRemoveNotSelectedFiles, false};
    case pmiRemoveWithStatus:
      return {kTxtRemoveFilesWithStatus, false};
    case pmiRemoveWithOtherStatus:
      return {kTxtRemoveFilesWithOtherStatus, false};
    case pmiCopyToClipboard:
      return {kTxtCopyToClipboard, false};
    case pmiProperties:
      return {kTxtProperties, true};
    case pmiAddFiles:
      return {kTxtAddFilesMenu, true};
    case pmiSearchFolder:
      return {kTxtSearchFolder, true};
    case pmiExportFileList:
      return {kTxtExportFileList, true};
    case pmiImportFileList:
      return {kTxtImportFileList, true};
    case pmiFilter:
      return {kTxtFilter, true};
    case pmiColumns:
      return {kTxtColumns, true};
    case pmiNone:
      break;
  }
  // pmiNone, or any value outside the enumeration, gets text id 0 and no dots.
  return {0, false};
}

}  // namespace

const std::vector<TPopupLine>& PopupMenuLines() {
  // Owner items of position 0 open the menu and those of position 1 close it. Separators sit
  // between every group, and VisibleMenuLines hides the ones that end up next to an empty group.
  static const std::vector<TPopupLine> lines = {
      Owners(0),
      Item(pmiOpen),
      Separator(),
      Item(pmiAddFiles),
      Item(pmiSearchFolder),
      Separator(),
      Item(pmiRemoveSelected),
      Item(pmiRemoveNotSelected),
      Item(pmiRemoveWithStatus),
      Item(pmiRemoveWithOtherStatus),
      Item(pmiRemoveAll),
      Separator(),
      Item(pmiImportFileList),
      Item(pmiExportFileList),
      Separator(),
      Item(pmiCopyToClipboard),
      Item(pmiOpenContainingFolder),
      Separator(),
      Item(pmiProperties),
      Item(pmiFilter),
      Item(pmiColumns),
      Separator(),
      Owners(1),
  };
  return lines;
}

std::string PopupItemCaption(TPopupItemId id) {
  const TCaption caption = CaptionOf(id);
  std::string text = Txt(caption.Text);
  if (caption.Dots) text += "...";
  return text;
}

TPopupMenuState PopupMenuState(const TFileList& list, const TFileListViewOptions& options,
                               int32_t selectedCount) {
  TPopupMenuState state;
  state.SelectedCount = selectedCount;
  state.ItemCount = list.GetCount();
  // The status column counts only while it is among the visible columns.
  for (const int index : list.Columns().VisibleList())
    if (list.ColumnInfos()[index].ColumnType == flvColStatus) state.StatusColumnVisible = true;
  state.ShowOpenFile = options.ShowPopUpMenuOpenFile;
  state.ShowFileAddingOptions = options.ShowPopUpMenuFileAddingOptions;
  state.AllowExport = options.AllowFileListExport;
  // Export comes from the view options, while import and column customization come from the list
  // itself.
  state.AllowImport = list.AllowFileListImport;
  state.AllowColumnCustomization = list.AllowColumnCustomization;
  return state;
}

bool PopupItemVisible(TPopupItemId id, const TPopupMenuState& state) {
  // Most items depend only on whether something is selected or the list has items. For example,
  // with 3 items and nothing selected, Remove all shows but Remove selected does not.
  const bool selection = state.SelectedCount > 0;
  const bool items = state.ItemCount > 0;
  switch (id) {
    case pmiOpen:
      return state.ShowOpenFile && selection;
    case pmiOpenContainingFolder:
    case pmiRemoveSelected:
    case pmiRemoveNotSelected:
    case pmiCopyToClipboard:
    case pmiProperties:
      return selection;
    case pmiRemoveAll:
      return items;
    case pmiRemoveWithStatus:
    case pmiRemoveWithOtherStatus:
      // The two status removals also need the status column visible.
      return items && state.StatusColumnVisible;
    case pmiAddFiles:
    case pmiSearchFolder:
    case pmiFilter:
      return state.ShowFileAddingOptions;
    case pmiExportFileList:
      return state.AllowExport && items;
    case pmiImportFileList:
      return state.AllowImport;
    case pmiColumns:
      return state.AllowColumnCustomization;
    case pmiNone:
      break;
  }
  return false;
}

bool OwnerItemVisible(const TPopupOwnerItem& item, const TPopupMenuState& state) {
  // NeedsSelection takes precedence: an item with both flags shows whenever something is selected,
  // without checking ItemCount.
  if (item.NeedsSelection) return state.SelectedCount > 0;
  if (item.NeedsItems) return state.ItemCount > 0;
  return true;
}

// isSeparator must be at least as long as shown. A separator becomes pending only after a shown
// line and while none is pending, and the next shown line commits it. So shown A, separator,
// separator, shown B gives A, the first separator, B; leading and trailing separators stay hidden.
std::vector<bool> VisibleMenuLines(const std::vector<bool>& isSeparator, const std::vector<bool>& shown) {
  std::vector<bool> visible(shown.size(), false);
  int32_t pendingSeparator = -1;
  bool anyBefore = false;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (isSeparator[i]) {
      if (anyBefore && pendingSeparator < 0) pendingSeparator = static_cast<int32_t>(i);
      continue;
    }
    if (!shown[i]) continue;
    if (pendingSeparator >= 0) visible[pendingSeparator] = true;
    pendingSeparator = -1;
    visible[i] = true;
    anyBefore = true;
  }
  return visible;
}

TIntArray StatusCodesToOffer(const TFileList& list) {
  const uint32_t present = list.StatusCodesInList();
  TIntArray codes;
  for (int32_t code = 0; code < kStatusCodeCount; ++code)
    if ((present >> code) & 1) codes.push_back(code);
  return codes;
}

}  // namespace kalvora
