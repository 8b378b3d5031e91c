// The tray options: with a tray the window goes into it and comes back; without one (as on this
// test platform) the options do nothing, so the window never disappears for good.
#include <QAction>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTest>

#include "core/frame/ProgramObject.h"
#include "gui/frame/TrayIcon.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {

class TrayIconTest : public QObject {
  Q_OBJECT

 private slots:
  void WithoutATrayMinimizeAndCloseBehaveAsUsual() {
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    TWindowFixture fixture;
    TVexProgObj& program = fixture.Window->Controller().Program();
    QVERIFY(!program.TrayCloseToTrayIcon);
    // The real window with the options switched on and a tray icon controller of its own.
    program.TrayMinimizeToTrayIcon = true;
    program.TrayCloseToTrayIcon = true;
    TTrayIcon tray(*fixture.Window, program, QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!tray.Exists());
    ShowAndWait(fixture.Window.get());
    fixture.Window->showMinimized();
    QTest::qWait(50);
    QVERIFY(fixture.Window->isVisible());
    QVERIFY(fixture.Window->close());
    QVERIFY(!fixture.Window->isVisible());
  }

  void WithATrayCloseAndMinimizeHideUntilOpenAndExitCloses() {
    TVexProgObj program;
    program.TrayMinimizeToTrayIcon = true;
    program.TrayCloseToTrayIcon = true;
    QMainWindow window;
    TTrayIcon tray(window, program, true);
    QVERIFY(tray.Exists());
    ShowAndWait(&window);

    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(tray.IconVisible());
    window.findChild<QAction*>("tray_open")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!tray.IconVisible());

    window.showMinimized();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(tray.IconVisible());
    tray.Restore();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());

    window.findChild<QAction*>("tray_exit")->trigger();
    QVERIFY(!window.isVisible());
  }

  void NoOptionNoIcon() {
    TVexProgObj program;
    QMainWindow window;
    TTrayIcon tray(window, program, true);
    QVERIFY(!tray.Exists());
    ShowAndWait(&window);
    QVERIFY(window.close());
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::TrayIconTest)
#include "TrayIconTest.moc"
