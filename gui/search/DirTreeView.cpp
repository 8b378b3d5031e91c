/*
 * Fills a QTreeWidget with top-level nodes for the user folders, home, the root and mounted device
 * volumes, and lists each folder's subfolders only on its first expansion. Each item carries its
 * cleaned path under kPathRole and a listed flag under kListedRole, and all lookups compare those
 * path strings. SelectPath picks the top node with the longest path that holds the target, then
 * walks down one level at a time, listing each level as it goes. Every change of the current item
 * is reported through PathSelected.
 */
#include "gui/search/DirTreeView.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStorageInfo>

#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kListedRole = Qt::UserRole + 1;

// Paths are stored with forward slashes and no redundant parts so they can be compared as strings,
// for example "/home/a/../b/" becomes "/home/b".
QString Cleaned(const QString& path) {
  return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// Whether folder lies in (or is) top.
bool IsInside(const QString& folder, const QString& top) {
  // The root needs its own case: top + "/" would be "//", yet every absolute path lies in "/".
  if (top == "/") return folder.startsWith('/');
  // The slash keeps "/home/ab" from counting as inside "/home/a".
  return folder == top || folder.startsWith(top + "/");
}

}  // namespace

TDirTreeView::TDirTreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("tv_folders");
  setHeaderHidden(true);
  setColumnCount(1);
  setUniformRowHeights(true);
  header()->setStretchLastSection(true);
  const QString home = QDir::homePath();
  // The XDG user folders fall back to the home folder itself; such a folder gets no own node.
  const auto userFolder = [&](QStandardPaths::StandardLocation location) -> QTreeWidgetItem* {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || Cleaned(path) == Cleaned(home) || !QDir(path).exists()) return nullptr;
    return AddNode(nullptr, path, QDir(path).dirName());
  };
  desktop_ = userFolder(QStandardPaths::DesktopLocation);
  documents_ = userFolder(QStandardPaths::DocumentsLocation);
  // The home node is captioned with its full path.
  AddNode(nullptr, home, home);
  AddNode(nullptr, "/", "/");
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Real volumes only: the kernel's own file systems are no places to search.
    if (!volume.isValid() || !volume.isReady() || volume.rootPath() == "/" ||
        !volume.device().startsWith("/dev/"))
      continue;
    QTreeWidgetItem* node = AddNode(nullptr, volume.rootPath(), volume.displayName());
    node->setIcon(0, icons_.icon(QFileIconProvider::Drive));
  }
  connect(this, &QTreeWidget::itemExpanded, this, &TDirTreeView::ListSubfolders);
  // current can be null, for example when the tree is cleared, and then nothing is emitted.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (current != nullptr) emit PathSelected(current->data(0, kPathRole).toString());
  });
  SetCaptions();
}

void TDirTreeView::SetCaptions() {
  if (desktop_ != nullptr) desktop_->setText(0, TxtQ(kTxtDesktop));
  if (documents_ != nullptr) documents_->setText(0, TxtQ(kTxtDocuments));
}

QTreeWidgetItem* TDirTreeView::AddNode(QTreeWidgetItem* parent, const QString& path, const QString& caption) {
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, caption);
  item->setData(0, kPathRole, Cleaned(path));
  // The icon is looked up from the path as given, while the stored path is the cleaned one.
  item->setIcon(0, icons_.icon(QFileInfo(path)));
  // Whether it has subfolders is found out when it is opened.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return item;
}

void TDirTreeView::ListSubfolders(QTreeWidgetItem* item) {
  // Each folder is listed once; expanding it again adds no duplicate children.
  if (item->data(0, kListedRole).toBool()) return;
  item->setData(0, kListedRole, true);
  const QString path = item->data(0, kPathRole).toString();
  const QFileInfoList folders =
      QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& folder : folders) AddNode(item, folder.absoluteFilePath(), folder.fileName());
  // A folder without subfolders loses its expand arrow once it has been opened.
  if (folders.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

bool TDirTreeView::SelectPath(const QString& path) {
  const QString target = Cleaned(path);
  if (target.isEmpty() || !QFileInfo(target).isDir()) return false;
  // The deepest top-level folder holding the target: Documents before home before the root.
  QTreeWidgetItem* node = nullptr;
  // Depth is the length of the top path, so a longer holding path means a deeper start. Example:
  // for "/home/u/Documents/x", "/" has 1, "/home/u" has 7 and "/home/u/Documents" has 17, so
  // Documents wins.
  qsizetype depth = -1;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = topLevelItem(i);
    const QString topPath = top->data(0, kPathRole).toString();
    if (IsInside(target, topPath) && topPath.size() > depth) {
      node = top;
      depth = topPath.size();
    }
  }
  if (node == nullptr) return false;
  // Each step lists the node's children and moves to the one holding the target, until the target
  // itself is reached.
  while (node->data(0, kPathRole).toString() != target) {
    ListSubfolders(node);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < node->childCount() && next == nullptr; ++i)
      if (IsInside(target, node->child(i)->data(0, kPathRole).toString())) next = node->child(i);
    if (next == nullptr) break;  // a hidden folder on the way: the nearest shown one is selected
    // Expanding sends itemExpanded, but the node was just listed, so ListSubfolders returns at
    // once.
    node->setExpanded(true);
    node = next;
  }
  // setCurrentItem sends currentItemChanged, which emits PathSelected for the node reached.
  setCurrentItem(node);
  scrollToItem(node);
  return true;
}

QString TDirTreeView::SelectedPath() const {
  const QTreeWidgetItem* item = currentItem();
  return item != nullptr ? item->data(0, kPathRole).toString() : QString();
}

}  // namespace kalvora
