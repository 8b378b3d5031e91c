// The file list on screen: a table view over TFileListTableModel that hands header clicks, the
// Delete key, double clicks, the popup menu's items and selected rows dragged to another row to
// the core's rules, as the list's view options allow. Files and folders dropped from outside go to
// OnPathsDropped.
#pragma once

#include <QTableView>
#include <functional>
#include <string>

#include "core/common/Types.h"
#include "core/filelist/FileListViewOptions.h"
#include "core/filelist/PopupMenu.h"
#include "gui/filelist/FileIconCache.h"

namespace kalvora {

class TFileListTableModel;
class TFileListPopupMenu;

class TFileListView final : public QTableView {
  Q_OBJECT

 public:
  // The options are read at each action, so their owner's changes apply at once; ShowFileIcons
  // only here.
  TFileListView(TFileListTableModel& model, const TFileListViewOptions& options, QWidget* parent = nullptr);

  // Opens a file with the desktop's default application; replaceable so tests see what would open.
  std::function<bool(const std::string&)> OpenFile;
  // Shows a path in the file manager; replaceable like OpenFile.
  std::function<void(const std::string&)> ShowInFolder;
  // The dialogs of the popup's "Search Folder" and "Filter" items; the owner may put its own
  // dialogs here (the defaults are a folder chooser and the name filter's text).
  std::function<void()> ShowSearchFolderDialog;
  std::function<void()> ShowFilterDialog;

  // The owner's popup items; a click calls OnPopUpClick with the item's identifier and the
  // focused item (index -1 and an empty name without one).
  void AddPopUpItem(const TPopupOwnerItem& item);
  std::function<void(int32_t AId, int32_t AIndex, const std::string& AFileName)> OnPopUpClick;

  // The popup menu as it would open now (its lines shown or hidden for the current state).
  TFileListPopupMenu& PreparePopupMenu();
  [[nodiscard]] TIntArray SelectedRows() const;

  // Local files and folders dropped from a file manager.
  std::function<void(const TStrArray&)> OnPathsDropped;

  [[nodiscard]] const TFileIconCache& Icons() const { return icons_; }
  // What a drag of the selected rows carries: a mark that only this view takes.
  [[nodiscard]] QMimeData* RowDragData() const;

  void doItemsLayout() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  bool event(QEvent* event) override;

 private:
  void SortBy(int column);
  void OpenRow(const QModelIndex& index);
  void PopupItemClicked(TPopupItemId id);
  [[nodiscard]] bool IsOwnRowDrag(const QMimeData* mime) const;
  // Own rows while rearranging is allowed, or addresses from outside.
  [[nodiscard]] bool TakesDrop(const QMimeData* mime) const;
  void OtherLayoutChange();

  TFileListTableModel& model_;
  const TFileListViewOptions& options_;
  TFileIconCache icons_;
  TFileListPopupMenu* popup_;
  // The only change since the last layout is rows appended below the visible ones: the layout then
  // has only the scroll bars to adjust, so a folder search does not repaint the unchanged screen
  // for every batch it hands over.
  bool appendedOutOfSight_ = false;
  bool otherLayoutChange_ = false;
};

}  // namespace kalvora
