/*
 * Keeps only the dropped URLs that name local files, converted to UTF-8 paths and kept in drop
 * order.
 */
#include "gui/filelist/DroppedPaths.h"

#include <QMimeData>
#include <QUrl>

#include "gui/common/QtText.h"

namespace kalvora {

TStrArray LocalPathsOf(const QMimeData& data) {
  TStrArray paths;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) paths.push_back(ToUtf8(url.toLocalFile()));
  return paths;
}

}  // namespace kalvora
