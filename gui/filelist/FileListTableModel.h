// The file list as a Qt table model: it reports the core list's row count and visible columns and
// asks the core for each cell text when the view paints it, so 100,000 rows cost nothing until
// they are seen. The core's listener calls become the model's insert, reset and change signals.
#pragma once

#include <QAbstractTableModel>

#include "core/filelist/FileList.h"
#include "gui/filelist/FileIconCache.h"

namespace kalvora {

class TFileListTableModel final : public QAbstractTableModel, private IFileListListener {
  Q_OBJECT

 public:
  explicit TFileListTableModel(TFileList& list, QObject* parent = nullptr);
  ~TFileListTableModel() override;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override;
  // Rows can be picked up; whether a drag starts is the view's choice.
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

  [[nodiscard]] TFileList& List() const { return list_; }
  // Where the Name column takes its icons from; none without (the default).
  void SetIcons(TFileIconCache* icons) { icons_ = icons; }

 private:
  void BeginInsertRows(int32_t first, int32_t last) override;
  void EndInsertRows() override;
  void BeginReset() override;
  void EndReset() override;
  void RowsChanged(int32_t first, int32_t last) override;
  void ColumnsChanged(bool structure) override;

  TFileList& list_;
  TFileIconCache* icons_ = nullptr;
};

}  // namespace kalvora
