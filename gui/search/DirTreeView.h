// The folder tree of the folder selection dialog: at the top the desktop and documents folders of
// the user (XDG user folders), the home folder, the root and every mounted volume; a folder's
// subfolders are listed when it is first expanded, so a large tree or a link cycle costs nothing
// until the user opens it. Icons come from the desktop's icon provider.
#pragma once

#include <QFileIconProvider>
#include <QTreeWidget>

namespace kalvora {

class TDirTreeView final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TDirTreeView(QWidget* parent = nullptr);

  // Expands the tree down to the folder and selects it; false when no top-level folder holds it
  // or it is not a folder.
  bool SelectPath(const QString& path);
  // The folder of the selected node, empty without one.
  [[nodiscard]] QString SelectedPath() const;
  void SetCaptions();

 signals:
  void PathSelected(const QString& path);

 private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& path, const QString& caption);
  void ListSubfolders(QTreeWidgetItem* item);

  QFileIconProvider icons_;
  QTreeWidgetItem* desktop_ = nullptr;
  QTreeWidgetItem* documents_ = nullptr;
};

}  // namespace kalvora
