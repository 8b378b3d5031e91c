/*
 * Shows the file list as a table and passes user actions to the core's rules, gated by the view
 * options read at each action. The constructor wires the popup's callbacks, header clicks, double
 * clicks and drag-and-drop. A layout shortcut tracks model changes: rowsInserted marks a batch
 * appended below the viewport, every other layout-affecting change marks a full relayout, and
 * doItemsLayout then only updates geometries when appending was the only change. Row drags carry
 * this view's address as a mark, so only this view treats them as rearrangements, while dropped
 * URLs go to OnPathsDropped.
 */
#include "gui/filelist/FileListView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "core/app/OpenWithDefaultApp.h"
#include "core/filelist/PopupActions.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowInFileManager.h"
#include "gui/filelist/AddingDialogs.h"
#include "gui/filelist/ColumnChooserDialog.h"
#include "gui/filelist/DroppedPaths.h"
#include "gui/filelist/FileListDialogs.h"
#include "gui/filelist/FileListItemDelegate.h"
#include "gui/filelist/FileListPopupMenu.h"
#include "gui/filelist/FileListTableModel.h"
#include "gui/filelist/PropertiesWindow.h"

namespace kalvora {

namespace {

// MIME type of this view's row drags; the payload is the view's address as decimal text.
constexpr const char* kRowDragFormat = "application/x-kalvora-file-list-rows";

}  // namespace

TFileListView::TFileListView(TFileListTableModel& model, const TFileListViewOptions& options, QWidget* parent)
    : QTableView(parent),
      OpenFile(OpenWithDefaultApp),
      ShowInFolder(ShowInFileManager),
      model_(model),
      options_(options),
      popup_(new TFileListPopupMenu(model.List(), this)) {
  // Default dialogs that the owner may replace; both open with this view as parent.
  ShowSearchFolderDialog = [this] { kalvora::ShowSearchFolderDialog(this, model_.List()); };
  ShowFilterDialog = [this] { kalvora::ShowFilterDialog(this, model_.List()); };
  popup_->OnItem = [this](TPopupItemId id) { PopupItemClicked(id); };
  // Status submenu entries go straight to the list, without the PopupItemClicked switch.
  popup_->OnStatus = [this](int32_t status, bool equal) { model_.List().RemoveByStatus(status, equal); };
  popup_->OnOwnerItem = [this](int32_t id) {
    if (!OnPopUpClick) return;
    const TFileList& list = model_.List();
    // The focused row (currentIndex), not the selection, picks the item; with no valid item the
    // callback gets -1 and an empty path.
    const int32_t item = currentIndex().isValid() ? list.ItemIndexOfRow(currentIndex().row()) : -1;
    OnPopUpClick(id, list.IsValidIndex(item) ? item : -1,
                 list.IsValidIndex(item) ? list.Items()[item].FilePath : "");
  };
  setModel(&model_);
  setItemDelegate(new TFileListItemDelegate(this));
  // ShowFileIcons is read only here, so changing it later does not add or remove icons.
  if (options_.ShowFileIcons) model_.SetIcons(&icons_);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TFileListView::SortBy);
  connect(this, &QAbstractItemView::doubleClicked, this, &TFileListView::OpenRow);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // Every model signal that can move rows or columns, other than an append, forces a full layout
  // at the next doItemsLayout.
  const auto layoutChanges = [this] { OtherLayoutChange(); };
  connect(&model_, &QAbstractItemModel::modelReset, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::rowsMoved, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::columnsInserted, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::columnsRemoved, this, layoutChanges);
  connect(&model_, &QAbstractItemModel::columnsMoved, this, layoutChanges);
}

void TFileListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  // The previous last row ends at or below the viewport's bottom: the new rows are out of sight.
  const bool appended = !parent.isValid() && start > 0 && end == model_.rowCount() - 1;
  // The bottom edge of the row before the new ones is at or past the viewport's height, so nothing
  // new is visible; an earlier other change in the same cycle still forces a full layout.
  if (appended && !otherLayoutChange_ &&
      rowViewportPosition(start - 1) + rowHeight(start - 1) >= viewport()->height())
    appendedOutOfSight_ = true;
  else
    OtherLayoutChange();
  QTableView::rowsInserted(parent, start, end);
}

bool TFileListView::event(QEvent* event) {
  const QEvent::Type type = event->type();
  // Font, style and direction changes alter row heights or positions, so they need a full layout.
  if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::LayoutDirectionChange)
    OtherLayoutChange();
  return QTableView::event(event);
}

void TFileListView::OtherLayoutChange() {
  otherLayoutChange_ = true;
  // Clears the append flag, so an append combined with any other change falls back to a full
  // layout.
  appendedOutOfSight_ = false;
}

void TFileListView::doItemsLayout() {
  const bool onlyAppended = appendedOutOfSight_;
  // Both flags are reset at every layout, so each pass judges only the changes made since the
  // previous one.
  appendedOutOfSight_ = otherLayoutChange_ = false;
  if (onlyAppended) {
    // Only the scroll bar ranges follow the new row count; the rows on screen are unchanged.
    updateGeometries();
    return;
  }
  QTableView::doItemsLayout();
}

void TFileListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete)) {
    // The core decides whether Delete applies; when it declines, the base class handles the key as
    // usual.
    if (DeleteKeyPressed(model_.List(), options_, SelectedRows())) {
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void TFileListView::contextMenuEvent(QContextMenuEvent* event) {
  // Without the standard menu the base behaviour applies, leaving the context menu to Qt's policy.
  if (!options_.ShowStandardPopUpMenu) {
    QTableView::contextMenuEvent(event);
    return;
  }
  // The menu is rebuilt at each opening so its lines match the current selection and state.
  PreparePopupMenu().popup(event->globalPos());
  event->accept();
}

void TFileListView::AddPopUpItem(const TPopupOwnerItem& item) {
  popup_->AddOwnerItem(item);
}

TFileListPopupMenu& TFileListView::PreparePopupMenu() {
  popup_->Prepare(PopupMenuState(model_.List(), options_, static_cast<int32_t>(SelectedRows().size())));
  return *popup_;
}

TIntArray TFileListView::SelectedRows() const {
  TIntArray rows;
  // Qt's selectedRows lists only rows selected in every column; the values are view row numbers.
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  return rows;
}

void TFileListView::PopupItemClicked(TPopupItemId id) {
  TFileList& list = model_.List();
  const TIntArray rows = SelectedRows();
  switch (id) {
    case pmiOpen:
      if (OpenFile)
        for (const std::string& path : ExistingSelectedPaths(list, rows)) OpenFile(path);
      break;
    case pmiOpenContainingFolder:
      if (ShowInFolder)
        for (const std::string& path : OneItemPerContainingFolder(list, rows)) ShowInFolder(path);
      break;
    case pmiRemoveAll:
      list.RemoveAll();
      break;
    case pmiRemoveSelected:
      list.RemoveSelected(rows);
      break;
    case pmiRemoveNotSelected:
      list.RemoveNotSelected(rows);
      break;
    case pmiCopyToClipboard:
      QGuiApplication::clipboard()->setText(ToQString(ClipboardText(list, rows)));
      break;
    case pmiProperties:
      // Opens a separate window for each item PropertiesItems returns.
      for (const int32_t item : PropertiesItems(list, rows)) ShowPropertiesWindow(list, item, this);
      break;
    case pmiAddFiles:
      ShowAddFilesDialog(this, list);
      break;
    case pmiSearchFolder:
      if (ShowSearchFolderDialog) ShowSearchFolderDialog();
      break;
    case pmiExportFileList:
      ShowExportDialog(list, this);
      break;
    case pmiImportFileList:
      ShowImportDialog(list, this);
      break;
    case pmiFilter:
      if (ShowFilterDialog) ShowFilterDialog();
      break;
    case pmiColumns:
      ShowColumnChooser(list, this);
      break;
    // These open submenus and report through OnStatus, so a click on them does nothing here.
    case pmiRemoveWithStatus:
    case pmiRemoveWithOtherStatus:
    case pmiNone:
      break;
  }
}

void TFileListView::SortBy(int column) {
  if (!options_.AllowSortingColumnHeaders) return;
  // The selection is cleared before sorting because sorting reorders the rows it refers to.
  clearSelection();
  HeaderClicked(model_.List(), options_, column);
}

void TFileListView::OpenRow(const QModelIndex& index) {
  if (!options_.OpenFileOnDoubleClick || !index.isValid() || !OpenFile) return;
  const TFileList& list = model_.List();
  const int32_t item = list.ItemIndexOfRow(index.row());
  if (list.IsValidIndex(item)) OpenFile(list.Items()[item].FilePath);
}

void TFileListView::mousePressEvent(QMouseEvent* event) {
  // Without rearranging, pressing on a selection and moving selects rows as usual.
  setDragEnabled(options_.AllowItemRearranging);
  QTableView::mousePressEvent(event);
}

QMimeData* TFileListView::RowDragData() const {
  auto* mime = new QMimeData;
  // The address sets this view apart, so a drag from another view or another program never matches
  // IsOwnRowDrag.
  mime->setData(kRowDragFormat, QByteArray::number(reinterpret_cast<quintptr>(this)));
  return mime;
}

bool TFileListView::IsOwnRowDrag(const QMimeData* mime) const {
  return mime != nullptr &&
         mime->data(kRowDragFormat) == QByteArray::number(reinterpret_cast<quintptr>(this));
}

bool TFileListView::TakesDrop(const QMimeData* mime) const {
  // Own rows are taken only while rearranging is allowed; URL drops are taken regardless of that
  // option.
  return (options_.AllowItemRearranging && IsOwnRowDrag(mime)) || mime->hasUrls();
}

void TFileListView::startDrag(Qt::DropActions) {
  // With rearranging off or nothing selected no drag starts; the offered actions are not used and
  // the drag always requests a move.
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
    // The row under the cursor is the target, or -1 when the drop lands below the last row.
    const QModelIndex target = indexAt(event->position().toPoint());
    // When RowsDropped declines, control falls through to event->ignore() at the end.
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
