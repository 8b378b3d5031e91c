#include "gui/filelist/FileIconCache.h"

#include <QApplication>
#include <QStyle>

namespace kalvora {

QIcon TFileIconCache::IconFor(const QString& fileName, bool folder) {
  const QMimeType mime = folder ? mimes_.mimeTypeForName("inode/directory")
                                : mimes_.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  const auto found = icons_.constFind(mime.name());
  if (found != icons_.constEnd()) return *found;
  ++themeLookUps_;
  // Themes name types specifically, then by family; without a theme the style's plain icons.
  QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  if (icon.isNull())
    icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
  icons_.insert(mime.name(), icon);
  return icon;
}

}  // namespace kalvora
