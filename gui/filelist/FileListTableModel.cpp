/*
 * Presents the core file list as a flat Qt table. The model installs itself as the list's single
 * listener on construction and detaches on destruction only if it is still the listener. rowCount,
 * columnCount and data read the core on demand, and column numbers are positions among the visible
 * columns. The listener calls map one to one onto QAbstractItemModel's begin/end pairs, so the
 * list must call them in matched pairs.
 */
#include "gui/filelist/FileListTableModel.h"

#include "gui/common/QtText.h"

namespace kalvora {

TFileListTableModel::TFileListTableModel(TFileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  // The list holds one listener, so a second model over the same list replaces this one.
  list_.Listener = this;
}

TFileListTableModel::~TFileListTableModel() {
  // Checked so a newer model that has since taken over as listener is not detached.
  if (list_.Listener == this) list_.Listener = nullptr;
}

int TFileListTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent has no rows, which keeps the table flat.
  return parent.isValid() ? 0 : list_.RowCount();
}

int TFileListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Columns().VisibleList().size());
}

QVariant TFileListTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return ToQString(list_.GetCellText(index.row(), index.column()));
  if (role == Qt::DecorationRole) {
    // Icons appear only in the Name column and only after SetIcons has supplied a cache.
    if (icons_ == nullptr || list_.Columns().VisibleColumn(index.column()).ColumnType != flvColName)
      return {};
    // Display rows map to items through the list, so a row without a valid item gets no icon.
    const int32_t item = list_.ItemIndexOfRow(index.row());
    if (!list_.IsValidIndex(item)) return {};
    const TFileListViewItem& entry = list_.Items()[item];
    return icons_->IconFor(ToQString(entry.FileName), entry.IsFolder);
  }
  if (role == Qt::TextAlignmentRole) {
    const bool right = list_.Columns().VisibleColumn(index.column()).Alignment == TColumnAlignment::Right;
    // Vertical centring always; horizontal alignment follows the column's setting.
    return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

Qt::ItemFlags TFileListTableModel::flags(const QModelIndex& index) const {
  // Only real cells get the drag flag; the invalid root index keeps the base flags.
  return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QVariant TFileListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers, other roles and out-of-range sections fall back to Qt's default header data.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
    return QAbstractTableModel::headerData(section, orientation, role);
  return ToQString(list_.Columns().VisibleColumn(section).Caption);
}

void TFileListTableModel::BeginInsertRows(int32_t first, int32_t last) {
  beginInsertRows({}, first, last);
}

void TFileListTableModel::EndInsertRows() {
  endInsertRows();
}

void TFileListTableModel::BeginReset() {
  beginResetModel();
}

void TFileListTableModel::EndReset() {
  endResetModel();
}

void TFileListTableModel::RowsChanged(int32_t first, int32_t last) {
  // Covers every column of the rows; the last column is clamped to 0 so the range is never
  // negative, and only the display role is named as changed.
  emit dataChanged(index(first, 0), index(last, std::max(0, columnCount() - 1)), {Qt::DisplayRole});
}

void TFileListTableModel::ColumnsChanged(bool structure) {
  if (structure) {
    // The list tells of a new column set after the fact: the view starts over.
    beginResetModel();
    endResetModel();
  } else if (columnCount() > 0) {
    // A caption-only change repaints the headers; it is skipped with no columns because the range
    // would run from 0 to -1.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
}

}  // namespace kalvora
