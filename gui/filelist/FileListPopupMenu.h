// The file list's popup menu, built from the core's menu lines each time it opens: the lines
// the state allows show, the status submenus offer the codes present, and the owner's items sit
// at their positions. Every action carries the object name "pm_" plus its item identifier (owner
// items "pm_owner_" plus theirs; status entries "pm_status_" plus the code within their submenu).
#pragma once

#include <QMenu>
#include <functional>
#include <vector>

#include "core/filelist/PopupMenu.h"

namespace kalvora {

class TFileList;

class TFileListPopupMenu final : public QMenu {
  Q_OBJECT

 public:
  TFileListPopupMenu(const TFileList& list, QWidget* parent = nullptr);

  void AddOwnerItem(const TPopupOwnerItem& item) { ownerItems_.push_back(item); }
  // Builds the lines anew for the state (captions in the loaded language).
  void Prepare(const TPopupMenuState& state);

  std::function<void(TPopupItemId)> OnItem;
  // A status submenu entry: equal is true in "Remove Files with this Status".
  std::function<void(int32_t status, bool equal)> OnStatus;
  std::function<void(int32_t ownerId)> OnOwnerItem;

 private:
  QAction* AddOwnLine(TPopupItemId id);
  QMenu* StatusSubmenu(TPopupItemId id, bool equal);

  const TFileList& list_;
  std::vector<TPopupOwnerItem> ownerItems_;
};

}  // namespace kalvora
