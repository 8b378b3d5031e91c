// A Qt generic plugin for timing the program's start: loaded with "-plugin kalvora_first_paint",
// it watches every event and, at the first paint of a main window, writes "painted" to standard
// output and ends the process at once (no settings are stored, nothing else runs).
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMainWindow>
#include <cstdio>

namespace {

class TFirstPaintWatch final : public QObject {
 public:
  explicit TFirstPaintWatch(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched) != nullptr) {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      _exit(0);
    }
    return false;
  }
};

}  // namespace

class TFirstPaintPlugin final : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_paint.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key == "kalvora_first_paint" ? new TFirstPaintWatch(nullptr) : nullptr;
  }
};

#include "FirstPaintPlugin.moc"
