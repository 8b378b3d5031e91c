// TInstanceManager: the single-instance guard over a lock file and a local socket in the user's
// runtime folder (both private to the user). The first start holds the lock and listens; a later
// start finds the lock taken, connects, hands over its arguments and the request to come to the
// front (core/frame/InstanceProtocol.h says what and how), and is told to end. A lock left by a
// crashed instance is stale (its process is gone) and is taken over together with its socket, so it
// never blocks a start. One manager per process, on the user-interface thread.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/common/Types.h"
#include "core/frame/InstanceProtocol.h"

class QLocalServer;
class QLocalSocket;

namespace kalvora {

class TInstanceManager final : public QObject {
  Q_OBJECT

 public:
  // folder: where the lock and the socket live; empty means the user's runtime folder.
  explicit TInstanceManager(std::string_view progId, QString folder = {}, QObject* parent = nullptr);
  ~TInstanceManager() override;

  TInstanceFlags Flags = kProgramInstanceFlags;
  TInstanceCallbacks Callbacks;

  // True when another instance runs; then the arguments have been handed to it as far as it
  // answered. False makes this process the first instance, listening for later starts.
  bool CheckOtherInstance(const TStrArray& arguments);
  [[nodiscard]] QString SocketPath() const { return socketPath_; }
  [[nodiscard]] bool Listening() const;

 private:
  void HandOver(const TStrArray& arguments);
  void Accept();

  QString socketPath_;
  QLockFile lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace kalvora
