// The single-instance guard switched on, with real processes: this program starts itself again as
// the later start (or as a first instance that then crashes).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "gui/common/QtText.h"
#include "gui/frame/InstanceManager.h"

namespace kalvora::test {
namespace {

// Parent and children use the same identifier, so they contend for one guard in the shared folder.
constexpr const char* kProgId = "KV";
constexpr const char* kLaterStart = "--later-start";
constexpr const char* kFirstThenHang = "--first-then-hang";
// The two exit codes differ, so the parent can tell a hand-over from a child that wrongly became
// the first instance.
constexpr int kHandedOver = 0;
constexpr int kBecameFirst = 3;

// argv: program, mode, guard folder, the arguments to hand over.
int RunChild(int argc, char** argv) {
  // RunChild reads argv[2] as the guard folder and everything from argv[3] as the arguments to
  // hand over.
  QCoreApplication app(argc, argv);
  TInstanceManager guard(kProgId, QString::fromLocal8Bit(argv[2]));
  const bool other = guard.CheckOtherInstance(TStrArray(argv + 3, argv + argc));
  if (std::strcmp(argv[1], kFirstThenHang) == 0) {
    // The line is flushed so the parent's waitForReadyRead sees it before the child blocks in
    // exec.
    std::puts(other ? "other" : "listening");
    std::fflush(stdout);
    return QCoreApplication::exec();  // until killed
  }
  return other ? kHandedOver : kBecameFirst;
}

// Arguments and Batch are pushed together, so equal indices belong to the same hand-over.
struct TReceived {
  QList<TStrArray> Arguments;
  QList<bool> Batch;
  int Activations = 0;
};

void Listen(TInstanceManager& guard, TReceived& received) {
  // The callbacks hold references to received, so it must outlive every call the guard makes to
  // them.
  guard.Callbacks.OnArguments = [&](const TStrArray& arguments, bool batch) {
    received.Arguments.push_back(arguments);
    received.Batch.push_back(batch);
  };
  guard.Callbacks.OnActivate = [&] { ++received.Activations; };
}

int StartChild(const QString& mode, const QString& folder, const QStringList& arguments, QProcess& child) {
  // The child is this same test binary; main sends it to RunChild by its mode argument.
  child.start(QCoreApplication::applicationFilePath(), QStringList{mode, folder} + arguments);
  return child.waitForStarted() ? 0 : -1;
}

}  // namespace

class InstanceManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void LaterStartsHandOverTheirArgumentsAndEnd() {
    QTemporaryDir folder;
    TInstanceManager first(kProgId, folder.path());
    TReceived received;
    Listen(first, received);
    QVERIFY(!first.CheckOtherInstance({}));
    QVERIFY(first.Listening());

    struct Case {
      QStringList arguments;
      int activations;  // in total after this start
      bool sendsArguments;
      bool batch;
    };
    // The first case hands over a name with a space and a UTF-8 "ä"; an empty start only
    // activates, bringing the total to 2; a "-batch" start sends its arguments with batch set but
    // does not activate, so the total stays 2.
    for (const Case& c : {Case{{"a b.txt", "\xc3\xa4.txt"}, 1, true, false}, Case{{}, 2, false, false},
                          Case{{"-batch", "c.txt"}, 2, true, true}}) {
      const qsizetype before = received.Arguments.size();
      QProcess later;
      QCOMPARE(StartChild(kLaterStart, folder.path(), c.arguments, later), 0);
      // A generous 20 s covers process start-up on a slow machine.
      QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
      QCOMPARE(later.exitCode(), kHandedOver);
      QTRY_COMPARE(received.Activations, c.activations);
      if (c.sendsArguments) {
        QTRY_COMPARE(received.Arguments.size(), before + 1);
        TStrArray expected;
        // "-batch" itself is part of the expected arguments, since every handed-over argument is
        // compared.
        for (const QString& argument : c.arguments) expected.push_back(ToUtf8(argument));
        QCOMPARE(received.Arguments.back(), expected);
        QCOMPARE(received.Batch.back(), c.batch);
      } else {
        // Nothing is sent in this case, so there is nothing to wait for; a short pause gives a
        // stray message time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(received.Arguments.size(), before);
      }
    }
  }

  void AnotherIdentifierIsAnotherProgram() {
    QTemporaryDir folder;
    TInstanceManager kalvora(kProgId, folder.path());
    TInstanceManager other("XY", folder.path());
    QVERIFY(!kalvora.CheckOtherInstance({}));
    QVERIFY(!other.CheckOtherInstance({}));
  }

  void WhatACrashedInstanceLeftBehindNeverBlocksAStart() {
    QTemporaryDir folder;
    QProcess crashed;
    QCOMPARE(StartChild(kFirstThenHang, folder.path(), {}, crashed), 0);
    QVERIFY(crashed.waitForReadyRead(20000));
    // "listening" proves the child became the first instance before the parent builds its own
    // guard.
    QCOMPARE(crashed.readAllStandardOutput().trimmed(), QByteArray("listening"));
    TInstanceManager next(kProgId, folder.path());
    QVERIFY(QFile::exists(next.SocketPath()));
    crashed.kill();  // SIGKILL: neither the lock nor the socket is cleaned up
    QVERIFY(crashed.waitForFinished(20000));
    QVERIFY(QFile::exists(next.SocketPath()));

    TReceived received;
    Listen(next, received);
    // Although the lock and socket are left behind by the killed child, the new guard still
    // becomes the first instance and listens.
    QVERIFY(!next.CheckOtherInstance({}));
    QVERIFY(next.Listening());
    QProcess later;
    // A later start must reach the new listener, not the dead one.
    QCOMPARE(StartChild(kLaterStart, folder.path(), {"x.txt"}, later), 0);
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
    QCOMPARE(later.exitCode(), kHandedOver);
    QTRY_COMPARE(received.Arguments.size(), 1);
  }

  void AStrayFileWhereTheSocketBelongsIsReplaced() {
    QTemporaryDir folder;
    TInstanceManager guard(kProgId, folder.path());
    QFile stray(guard.SocketPath());
    // An empty plain file is created where the guard will put its socket, before the guard checks.
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QVERIFY(!guard.CheckOtherInstance({}));
    QVERIFY(guard.Listening());
  }
};

}  // namespace kalvora::test

int main(int argc, char** argv) {
  // Three arguments at least, because RunChild reads argv[2]; any other start runs the tests.
  if (argc >= 3 && (std::strcmp(argv[1], kalvora::test::kLaterStart) == 0 ||
                    std::strcmp(argv[1], kalvora::test::kFirstThenHang) == 0))
    return kalvora::test::RunChild(argc, argv);
  // QTest::qExec is called directly instead of QTEST_MAIN, so main can first send child starts
  // elsewhere; a core application is enough, as no widget is used.
  QCoreApplication app(argc, argv);
  kalvora::test::InstanceManagerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "InstanceManagerTest.moc"
