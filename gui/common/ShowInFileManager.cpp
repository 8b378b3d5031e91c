/*
 * Asks the session bus's FileManager1 service to show the path selected in its folder. When there
 * is no session bus, or the call comes back with an error, it opens the containing folder with the
 * default application instead.
 */
#include "gui/common/ShowInFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

#include "core/app/OpenWithDefaultApp.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

void OpenContainingFolder(const QString& path) {
  // absolutePath of the file info is the folder that holds the path, not the path itself.
  OpenWithDefaultApp(ToUtf8(QFileInfo(path).absolutePath()));
}

}  // namespace

void ShowInFileManager(const std::string& path) {
  const QString file = ToQString(path);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    OpenContainingFolder(file);
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                     "org.freedesktop.FileManager1", "ShowItems");
  // ShowItems takes a list of URIs and a startup id. The id is left empty here.
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  // Asynchronous: activating the service can take a while and must not hold the window.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [file](QDBusPendingCallWatcher* finished) {
    if (finished->isError()) OpenContainingFolder(file);
    // The watcher has no parent, so the slot deletes it once the reply has been handled.
    finished->deleteLater();
  });
}

}  // namespace kalvora
