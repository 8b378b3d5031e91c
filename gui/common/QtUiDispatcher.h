// The core's dispatcher on the Qt event loop: a posted function runs on the thread of the context
// object as a queued call, and never once that object is gone.
#pragma once

#include <QObject>

#include "core/common/UiDispatcher.h"

namespace kalvora {

class TQtUiDispatcher final : public IUiDispatcher {
 public:
  // The context must outlive every worker that posts here.
  explicit TQtUiDispatcher(QObject& context) : context_(context) {}

  void Post(std::function<void()> fn) override {
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
  }

 private:
  QObject& context_;
};

}  // namespace kalvora
