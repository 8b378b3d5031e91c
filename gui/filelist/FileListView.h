// The file list on screen: a table view over TFileListTableModel that hands header clicks, the
// Delete key, double clicks and selected rows dragged to another row to the core's rules, as the
// list's view options allow. Files and folders dropped from outside go to OnPathsDropped.
#pragma once

#include <QTableView>
#include <functional>
#include <string>

#include "core/common/Types.h"
#include "core/filelist/FileListViewOptions.h"
#include "gui/filelist/FileIconCache.h"

namespace kalvora {

class TFileListTableModel;

class TFileListView final : public QTableView {
  Q_OBJECT

 public:
  // The options are read at each action, so their owner's changes apply at once; ShowFileIcons
  // only here.
  TFileListView(TFileListTableModel& model, const TFileListViewOptions& options, QWidget* parent = nullptr);

  // Opens a file with the desktop's default application; replaceable so tests see what would open.
  std::function<bool(const std::string&)> OpenFile;

  // Local files and folders dropped from a file manager.
  std::function<void(const TStrArray&)> OnPathsDropped;

  [[nodiscard]] const TFileIconCache& Icons() const { return icons_; }
  // What a drag of the selected rows carries: a mark that only this view takes.
  [[nodiscard]] QMimeData* RowDragData() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void SortBy(int column);
  void OpenRow(const QModelIndex& index);
  [[nodiscard]] bool IsOwnRowDrag(const QMimeData* mime) const;
  // Own rows while rearranging is allowed, or addresses from outside.
  [[nodiscard]] bool TakesDrop(const QMimeData* mime) const;
  [[nodiscard]] TIntArray SelectedRows() const;

  TFileListTableModel& model_;
  const TFileListViewOptions& options_;
  TFileIconCache icons_;
};

}  // namespace kalvora
