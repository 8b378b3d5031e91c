// The file list on screen: a table view over TFileListTableModel that hands header clicks, the
// Delete key and double clicks to the core's rules, as the list's view options allow.
#pragma once

#include <QTableView>
#include <functional>
#include <string>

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

  [[nodiscard]] const TFileIconCache& Icons() const { return icons_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SortBy(int column);
  void OpenRow(const QModelIndex& index);

  TFileListTableModel& model_;
  const TFileListViewOptions& options_;
  TFileIconCache icons_;
};

}  // namespace kalvora
