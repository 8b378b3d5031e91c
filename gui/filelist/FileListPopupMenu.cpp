/*
 * Rebuilds the popup menu from scratch on each Prepare call. It clears the old actions, deletes
 * the previous status submenus, then walks the core's PopupMenuLines and creates one action per
 * own item or separator, plus one for each owner item whose position matches the line. Clicks
 * reach the owner through OnItem, OnStatus or OnOwnerItem, whichever is set. Visibility is decided
 * last, for all actions together, by VisibleMenuLines from the separator and shown flags gathered
 * along the way.
 */
#include "gui/filelist/FileListPopupMenu.h"

#include "core/filelist/CellText.h"
#include "core/filelist/FileList.h"
#include "gui/common/QtText.h"

namespace kalvora {

TFileListPopupMenu::TFileListPopupMenu(const TFileList& list, QWidget* parent) : QMenu(parent), list_(list) {
  setObjectName("pm_files");
}

void TFileListPopupMenu::Prepare(const TPopupMenuState& state) {
  clear();
  // clear() removes the actions, but the submenus made by StatusSubmenu are children of this menu;
  // deleting the direct QMenu children keeps them from piling up over repeated openings.
  for (QMenu* submenu : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete submenu;
  // Three parallel vectors with one entry per created action in menu order, so index i refers to
  // the same line in each.
  std::vector<QAction*> actions;
  std::vector<bool> separator, shown;
  const auto add = [&](QAction* action, bool isSeparator, bool show) {
    actions.push_back(action);
    separator.push_back(isSeparator);
    shown.push_back(show);
  };
  for (const TPopupLine& line : PopupMenuLines()) {
    switch (line.Kind) {
      case TPopupLineKind::Item:
        add(AddOwnLine(line.Id), false, PopupItemVisible(line.Id, state));
        break;
      case TPopupLineKind::Separator:
        // Separators go in with show false; whether one appears is left to VisibleMenuLines, which
        // receives the separator flags for that purpose.
        add(addSeparator(), true, false);
        break;
      case TPopupLineKind::OwnerItems:
        // Owner items keep the order they were added in; every one whose Position equals this
        // line's OwnerPosition goes here, so several can share a slot and an unmatched slot adds
        // nothing.
        for (const TPopupOwnerItem& owner : ownerItems_) {
          if (owner.Position != line.OwnerPosition) continue;
          QAction* action = addAction(ToQString(owner.Caption));
          action->setObjectName("pm_owner_" + QString::number(owner.Id));
          connect(action, &QAction::triggered, this, [this, id = owner.Id] {
            if (OnOwnerItem) OnOwnerItem(id);
          });
          add(action, false, OwnerItemVisible(owner, state));
        }
        break;
    }
  }
  // Visibility is set only after all lines exist, so VisibleMenuLines can judge each line with its
  // neighbours known; the loop expects one flag per action.
  const std::vector<bool> visible = VisibleMenuLines(separator, shown);
  for (size_t i = 0; i < actions.size(); ++i) actions[i]->setVisible(visible[i]);
}

QAction* TFileListPopupMenu::AddOwnLine(TPopupItemId id) {
  QAction* action = nullptr;
  // The two remove-by-status items become submenus; their own action gets no click handler, and
  // only the entries inside report, through OnStatus.
  if (id == pmiRemoveWithStatus || id == pmiRemoveWithOtherStatus) {
    QMenu* submenu = StatusSubmenu(id, id == pmiRemoveWithStatus);
    submenu->setTitle(ToQString(PopupItemCaption(id)));
    action = addMenu(submenu);
  } else {
    action = addAction(ToQString(PopupItemCaption(id)));
    connect(action, &QAction::triggered, this, [this, id] {
      if (OnItem) OnItem(id);
    });
  }
  action->setObjectName("pm_" + QString::number(id));
  return action;
}

QMenu* TFileListPopupMenu::StatusSubmenu(TPopupItemId id, bool equal) {
  // Parented to this menu so that the next Prepare finds and deletes it among the direct children.
  auto* submenu = new QMenu(this);
  submenu->setObjectName("pm_" + QString::number(id) + "_menu");
  // The entries are the codes StatusCodesToOffer returns for the list at this moment, each
  // captioned with its text from the list's cell format.
  for (const int32_t code : StatusCodesToOffer(list_)) {
    QAction* entry = submenu->addAction(ToQString(StatusText(list_.CellFormat().Texts, code)));
    entry->setObjectName("pm_status_" + QString::number(code));
    connect(entry, &QAction::triggered, this, [this, code, equal] {
      if (OnStatus) OnStatus(code, equal);
    });
  }
  return submenu;
}

}  // namespace kalvora
