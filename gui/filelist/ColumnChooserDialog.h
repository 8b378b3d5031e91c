// The column chooser: the list's customizable columns with check boxes, in an order the user
// changes by dragging rows or by sorting on a header; Reset brings back the defaults. OK applies
// the rows to the list (order, visibility, readers); Cancel changes nothing.
#pragma once

#include <QDialog>

#include "core/filelist/ColumnChooser.h"

class QTreeWidget;

namespace kalvora {

class TFileList;

class TFileListViewColumnsDialog final : public QDialog {
  Q_OBJECT

 public:
  // defaults: what Reset shows.
  TFileListViewColumnsDialog(TColumnChooserEntries defaults, QWidget* parent = nullptr);

  void SetEntries(const TColumnChooserEntries& entries);
  // The rows in their current order with their check marks.
  [[nodiscard]] TColumnChooserEntries GetEntries() const;

 private:
  void SortBy(int column);

  QTreeWidget* rows_;
  TColumnChooserEntries defaults_;
  bool ascendingNext_ = true;  // one direction for both headers, ascending first
};

// Runs the chooser over the list and applies its result on OK; true for OK.
bool ShowColumnChooser(TFileList& list, QWidget* parent);

}  // namespace kalvora
