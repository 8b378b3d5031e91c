/*
 * Shows the list's columns as checkable, draggable tree rows. Each row carries its column index
 * and type in user-role data, so GetEntries can rebuild the entries in the order shown. SetEntries
 * and GetEntries round-trip through the rows. Sorting reads the rows out, sorts them in the core
 * and writes them back, and Reset writes the defaults given at construction. ShowColumnChooser
 * fills the dialog with the current entries and applies the result only on OK.
 */
#include "gui/filelist/ColumnChooserDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "core/filelist/FileList.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

constexpr int kTextColumnWidth = 190;

}  // namespace

TFileListViewColumnsDialog::TFileListViewColumnsDialog(TColumnChooserEntries defaults, QWidget* parent)
    : QDialog(parent), rows_(new QTreeWidget(this)), defaults_(std::move(defaults)) {
  setObjectName("columns_dialog");
  setWindowTitle(TxtQ(kTxtColumns));
  resize(480, 430);
  setMinimumSize(350, 350);

  rows_->setObjectName("lv_columns");
  rows_->setAccessibleName(TxtQ(kTxtColumns));
  rows_->setRootIsDecorated(false);
  rows_->setUniformRowHeights(true);
  rows_->setHeaderLabels({TxtQ(kTxtColumn), TxtQ(kTxtCategory)});
  rows_->setColumnWidth(0, kTextColumnWidth);
  rows_->setColumnWidth(1, kTextColumnWidth);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  rows_->setDragDropMode(QAbstractItemView::InternalMove);
  rows_->setDefaultDropAction(Qt::MoveAction);
  // Rows go between rows, never into one.
  rows_->invisibleRootItem()->setFlags(rows_->invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
  // Header clicks reorder the rows themselves, with no view sorting, so the new order is exactly
  // what GetEntries returns.
  rows_->header()->setSectionsClickable(true);
  rows_->header()->setSortIndicatorShown(false);
  connect(rows_->header(), &QHeaderView::sectionClicked, this, &TFileListViewColumnsDialog::SortBy);

  auto* ok = new QPushButton(TxtQ(kTxtOK), this);
  ok->setObjectName("bt_ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton(TxtQ(kTxtCancel), this);
  cancel->setObjectName("bt_cancel");
  auto* reset = new QPushButton(TxtQ(kTxtReset), this);
  reset->setObjectName("bt_reset");
  reset->setToolTip(TxtQ(kTxtResetToDefault));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Reset only rewrites the rows; nothing reaches the list until OK.
  connect(reset, &QPushButton::clicked, this, [this] { SetEntries(defaults_); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  buttons->addStretch();
  buttons->addWidget(reset);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(rows_);
  layout->addLayout(buttons);
}

void TFileListViewColumnsDialog::SetEntries(const TColumnChooserEntries& entries) {
  rows_->clear();
  for (const TColumnChooserEntry& entry : entries) {
    auto* row = new QTreeWidgetItem(rows_, {ToQString(entry.Caption), ToQString(entry.Category)});
    // Rows have no ItemIsDropEnabled flag, so a drag can land only on the root between rows and
    // the list stays flat. The check box sits in the first column.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    row->setCheckState(0, entry.Visible ? Qt::Checked : Qt::Unchecked);
    // The column index and type ride along in user-role data, hidden from the user, so dragging or
    // sorting keeps each row tied to its column.
    row->setData(0, Qt::UserRole, entry.ColumnIndex);
    // The type is stored as an int because it is read back with toInt.
    row->setData(1, Qt::UserRole, static_cast<int>(entry.ColumnType));
  }
}

TColumnChooserEntries TFileListViewColumnsDialog::GetEntries() const {
  TColumnChooserEntries entries;
  for (int i = 0; i < rows_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = rows_->topLevelItem(i);
    // The braces list the index, the type, the category text, the caption text and the check
    // state, in the entry's member order. Caption and category come from the cell texts.
    entries.push_back({row->data(0, Qt::UserRole).toInt(),
                       static_cast<TFileListViewColumnType>(row->data(1, Qt::UserRole).toInt()),
                       ToUtf8(row->text(1)), ToUtf8(row->text(0)), row->checkState(0) == Qt::Checked});
  }
  return entries;
}

void TFileListViewColumnsDialog::SortBy(int column) {
  TColumnChooserEntries entries = GetEntries();
  // The direction flips on every header click, whichever header is clicked. For example, clicking
  // Caption and then Category sorts the second click descending.
  SortChooserEntries(entries, column == 0 ? TChooserSortKey::Caption : TChooserSortKey::Category,
                     ascendingNext_);
  // The indicator stays hidden until the first sort, because the initial order is the list's own.
  rows_->header()->setSortIndicatorShown(true);
  rows_->header()->setSortIndicator(column, ascendingNext_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  ascendingNext_ = !ascendingNext_;
  // Rewriting the rows clears the tree first, so the current selection is lost.
  SetEntries(entries);
}

bool ShowColumnChooser(TFileList& list, QWidget* parent) {
  // The defaults are computed up front, so Reset needs no access to the list.
  TFileListViewColumnsDialog dialog(DefaultChooserEntries(list.Columns()), parent);
  dialog.SetEntries(CurrentChooserEntries(list.Columns()));
  // Cancel or closing the window returns false and leaves the list untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  ApplyChooserEntries(list, dialog.GetEntries());
  return true;
}

}  // namespace kalvora
