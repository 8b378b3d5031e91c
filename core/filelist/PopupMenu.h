// The file list's popup menu: its lines in order, their captions, and which of them show for the
// state the menu opens in. The view builds its menu from these lines and asks before each opening,
// so every rule of the menu is here and tested without a toolkit. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Types.h"
#include "core/filelist/FileListViewOptions.h"

namespace kalvora {

class TFileList;

// The item identifiers of the list's own items.
enum TPopupItemId : int32_t {
  pmiNone = 0,
  pmiOpen = 1,
  pmiOpenContainingFolder = 2,
  pmiRemoveAll = 3,
  pmiRemoveSelected = 4,
  pmiRemoveNotSelected = 5,
  pmiRemoveWithStatus = 6,
  pmiRemoveWithOtherStatus = 7,
  pmiCopyToClipboard = 8,
  pmiProperties = 9,
  pmiAddFiles = 10,
  pmiSearchFolder = 11,
  pmiExportFileList = 12,
  pmiImportFileList = 13,
  pmiFilter = 14,
  pmiColumns = 15,
};

enum class TPopupLineKind { Item, Separator, OwnerItems };

// One line of the menu: an own item, a separator, or the place of the owner's items of a position.
struct TPopupLine {
  TPopupLineKind Kind = TPopupLineKind::Item;
  TPopupItemId Id = pmiNone;
  int32_t OwnerPosition = 0;
};

// An item the owner adds at position 0 (top) or 1 (bottom); a click reports its Id.
struct TPopupOwnerItem {
  int32_t Id = 0;
  std::string Caption;
  int32_t Position = 0;
  bool NeedsSelection = false;
  bool NeedsItems = false;
};

// What the visibility of the items depends on when the menu opens.
struct TPopupMenuState {
  int32_t SelectedCount = 0;
  int32_t ItemCount = 0;
  bool StatusColumnVisible = false;
  bool ShowOpenFile = true;
  bool ShowFileAddingOptions = true;
  bool AllowExport = true;
  bool AllowImport = true;
  bool AllowColumnCustomization = false;
};

const std::vector<TPopupLine>& PopupMenuLines();
// The caption in the loaded language, with "..." where the item opens a dialog.
std::string PopupItemCaption(TPopupItemId id);

TPopupMenuState PopupMenuState(const TFileList& list, const TFileListViewOptions& options,
                               int32_t selectedCount);
bool PopupItemVisible(TPopupItemId id, const TPopupMenuState& state);
bool OwnerItemVisible(const TPopupOwnerItem& item, const TPopupMenuState& state);

// Which lines show, given whether each line (separators aside) shows: a separator shows only when
// a shown line stands before it and after it, with no other shown separator in between.
std::vector<bool> VisibleMenuLines(const std::vector<bool>& isSeparator, const std::vector<bool>& shown);

// The status codes (0 to 9) some item has, in code order: the entries of the two status submenus.
TIntArray StatusCodesToOffer(const TFileList& list);

}  // namespace kalvora
