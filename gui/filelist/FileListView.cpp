#include "gui/filelist/FileListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "core/app/OpenWithDefaultApp.h"
#include "gui/filelist/DroppedPaths.h"
#include "gui/filelist/FileListTableModel.h"

namespace kalvora {

namespace {

constexpr const char* kRowDragFormat = "application/x-kalvora-file-list-rows";

}  // namespace

TFileListView::TFileListView(TFileListTableModel& model, const TFileListViewOptions& options, QWidget* parent)
    : QTableView(parent), OpenFile(OpenWithDefaultApp), model_(model), options_(options) {
  setModel(&model_);
  if (options_.ShowFileIcons) model_.SetIcons(&icons_);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TFileListView::SortBy);
  connect(this, &QAbstractItemView::doubleClicked, this, &TFileListView::OpenRow);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

void TFileListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete)) {
    if (DeleteKeyPressed(model_.List(), options_, SelectedRows())) {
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

TIntArray TFileListView::SelectedRows() const {
  TIntArray rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  return rows;
}

void TFileListView::mousePressEvent(QMouseEvent* event) {
  // Without rearranging, pressing on a selection and moving selects rows as usual.
  setDragEnabled(options_.AllowItemRearranging);
  QTableView::mousePressEvent(event);
}

QMimeData* TFileListView::RowDragData() const {
  auto* mime = new QMimeData;
  mime->setData(kRowDragFormat, QByteArray::number(reinterpret_cast<quintptr>(this)));
  return mime;
}

bool TFileListView::IsOwnRowDrag(const QMimeData* mime) const {
  return mime != nullptr &&
         mime->data(kRowDragFormat) == QByteArray::number(reinterpret_cast<quintptr>(this));
}

bool TFileListView::TakesDrop(const QMimeData* mime) const {
  return (options_.AllowItemRearranging && IsOwnRowDrag(mime)) || mime->hasUrls();
}

void TFileListView::startDrag(Qt::DropActions) {
  if (!options_.AllowItemRearranging || selectionModel()->selectedRows().isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(RowDragData());
  drag->exec(Qt::MoveAction);
}

void TFileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (TakesDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TFileListView::dragMoveEvent(QDragMoveEvent* event) {
  // The base class scrolls near the edges; whether the drop is taken is decided here.
  QTableView::dragMoveEvent(event);
  if (TakesDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TFileListView::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (IsOwnRowDrag(mime)) {
    const QModelIndex target = indexAt(event->position().toPoint());
    if (RowsDropped(model_.List(), options_, SelectedRows(), target.isValid() ? target.row() : -1)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
      return;
    }
  } else if (const TStrArray paths = LocalPathsOf(*mime); !paths.empty() && OnPathsDropped) {
    OnPathsDropped(paths);
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

}  // namespace kalvora
