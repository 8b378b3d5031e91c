#include "gui/filelist/FileListView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "core/app/OpenWithDefaultApp.h"
#include "gui/filelist/FileListTableModel.h"

namespace kalvora {

TFileListView::TFileListView(TFileListTableModel& model, const TFileListViewOptions& options, QWidget* parent)
    : QTableView(parent), OpenFile(OpenWithDefaultApp), model_(model), options_(options) {
  setModel(&model_);
  if (options_.ShowFileIcons) model_.SetIcons(&icons_);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TFileListView::SortBy);
  connect(this, &QAbstractItemView::doubleClicked, this, &TFileListView::OpenRow);
}

void TFileListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete)) {
    TIntArray rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    if (DeleteKeyPressed(model_.List(), options_, rows)) {
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void TFileListView::SortBy(int column) {
  if (!options_.AllowSortingColumnHeaders) return;
  clearSelection();
  HeaderClicked(model_.List(), options_, column);
}

void TFileListView::OpenRow(const QModelIndex& index) {
  if (!options_.OpenFileOnDoubleClick || !index.isValid() || !OpenFile) return;
  const TFileList& list = model_.List();
  const int32_t item = list.ItemIndexOfRow(index.row());
  if (list.IsValidIndex(item)) OpenFile(list.Items()[item].FilePath);
}

}  // namespace kalvora
