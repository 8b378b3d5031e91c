#include "gui/frame/InstanceManager.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "gui/common/QtText.h"

namespace kalvora {
namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr int kReplyTimeoutMs = 5000;

QString GuardFolder(QString folder) {
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // Without a runtime folder the temporary one is shared, so the user's number keeps names apart.
  if (folder.isEmpty()) folder = QDir::tempPath() + "/kalvora-" + QString::number(getuid());
  QDir().mkpath(folder);
  return folder;
}

bool Send(QLocalSocket& socket, const TInstanceMessage& message) {
  const std::string bytes = FrameInstanceMessage(message);
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (!socket.waitForBytesWritten(kReplyTimeoutMs)) return false;
  QElapsedTimer waited;
  waited.start();
  while (socket.bytesAvailable() < 4 && waited.elapsed() < kReplyTimeoutMs)
    if (!socket.waitForReadyRead(kReplyTimeoutMs)) break;
  return ParseInstanceReply(socket.read(4).toStdString()).has_value();
}

}  // namespace

TInstanceManager::TInstanceManager(std::string_view progId, QString folder, QObject* parent)
    : QObject(parent),
      socketPath_(GuardFolder(folder) + "/" + ToQString(InstanceServerName(progId))),
      lock_(GuardFolder(folder) + "/" + ToQString(InstanceMutexName(progId)) + ".lock") {
  // Only a lock whose process has ended is stale, however old it is.
  lock_.setStaleLockTime(0);
}

TInstanceManager::~TInstanceManager() {
  if (server_ != nullptr) server_->close();
}

bool TInstanceManager::Listening() const {
  return server_ != nullptr && server_->isListening();
}

bool TInstanceManager::CheckOtherInstance(const TStrArray& arguments) {
  if (lock_.tryLock(0)) {
    // A socket left behind by a crashed first instance would make listening fail.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceManager::Accept);
    server_->listen(socketPath_);
    return false;
  }
  // A lock that cannot be read or made at all is no sign of another instance; this start runs alone.
  if (lock_.error() != QLockFile::LockFailedError) return false;
  HandOver(arguments);
  return true;
}

void TInstanceManager::HandOver(const TStrArray& arguments) {
  const THandOver plan = PlanHandOver(Flags, arguments);
  if (!plan.Activate && !plan.Arguments) return;
  QLocalSocket socket;
  // The first instance may hold the lock a moment before it listens.
  QElapsedTimer waited;
  waited.start();
  do {
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(500)) break;
    QThread::msleep(50);
  } while (waited.elapsed() < kConnectTimeoutMs);
  if (socket.state() != QLocalSocket::ConnectedState) return;
  if (plan.Activate && !Send(socket, {kInstanceActivateMessage, {}})) return;
  if (plan.Arguments) (void)Send(socket, {kInstanceArgumentsKind, ArgumentBlock(arguments)});
  socket.disconnectFromServer();
}

void TInstanceManager::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto reader = std::make_shared<TInstanceMessageReader>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
      const QByteArray bytes = socket->readAll();
      reader->Append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      while (const std::optional<TInstanceMessage> message = reader->Next()) {
        const std::string reply = FrameInstanceReply(AnswerInstanceMessage(*message, Callbacks));
        socket->write(reply.data(), static_cast<qint64>(reply.size()));
      }
      if (reader->Failed()) socket->abort();
    });
  }
}

}  // namespace kalvora
