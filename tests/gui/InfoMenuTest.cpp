// The Info menu, the information window and the splash window, driven as a user would.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

#include "core/base/Languages.h"
#include "core/base/TextTable.h"
#include "gui/common/QtText.h"
#include "gui/frame/InfoMenu.h"
#include "gui/frame/InfoWindow.h"
#include "gui/frame/SplashScreen.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {

class InfoMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void InfoMenuFollowsTheFileMenuWithFourteenItemsAndF1() {
    TWindowFixture fixture;
    // The menu bar's actions come in order, so front() is the first menu and back() the last.
    const QList<QAction*> menus = fixture.Window->menuBar()->actions();
    QCOMPARE(menus.back()->menu()->objectName(), QString("m_info"));
    QCOMPARE(menus.front()->menu()->objectName(), QString("m_file"));
    // A doubled ampersand in a menu caption shows as one literal "&".
    QCOMPARE(menus.back()->text(), QString("Info && Help"));
    const QList<QAction*> items = menus.back()->menu()->actions();
    QCOMPARE(items.size(), 14);
    // Index 6 is the separator, so six items come before it and seven after it, making fourteen.
    QVERIFY(items[6]->isSeparator());
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(items[5]->text(), QString("Licence and About"));
    QVERIFY(items[13]->text().startsWith("https://www.quillmere.com/kalvora/en/"));
  }

  void PageItemsAndF1OpenTheInformationWindowAtTheirPage() {
    TWindowFixture fixture;
    ShowAndWait(fixture.Window.get());
    // m_info5 is the sixth item, "Licence and About", so the window should open at page 5.
    fixture.Window->findChild<QAction*>("m_info5")->trigger();
    TInfoWindow* info = fixture.Window->InfoMenu()->Window();
    QVERIFY(info != nullptr);
    // QTRY_VERIFY waits, because the window is not visible at once after the trigger.
    QTRY_VERIFY(info->isVisible());
    QCOMPARE(info->CurrentPage(), 5);
    const QString about = info->findChild<QTextBrowser*>("tb_page")->toPlainText();
    QVERIFY2(about.contains(ToQString(fixture.Window->Controller().Program().ProgVersion())),
             qPrintable(about));
    QVERIFY(about.contains("LGPL-3.0"));
    // Being non-modal is what lets the main window still receive the F1 key below.
    QVERIFY(!info->isModal());

    // F1 on the main window turns the already open information window back to page 0.
    QTest::keyClick(fixture.Window.get(), Qt::Key_F1);
    QCOMPARE(info->CurrentPage(), 0);
    QVERIFY(info->findChild<QTextBrowser*>("tb_page")->toPlainText().contains(TxtQ(769)));
    // Choosing another page in the list shows it.
    info->findChild<QListWidget*>("lb_pages")->setCurrentRow(4);
    QCOMPARE(info->windowTitle(), TxtQ(674));
  }

  void CaptionsAndTheOpenPageFollowTheLanguage() {
    TWindowFixture fixture;
    fixture.Window->findChild<QAction*>("m_info0")->trigger();
    TVexProgObj& program = fixture.Window->Controller().Program();
    program.SetLanguage(langNumDE);
    // SetCaptions applies the new language to the menus and to the information window that is
    // already open.
    fixture.Window->SetCaptions();
    QCOMPARE(fixture.Window->menuBar()->actions().back()->text(), QString("Info && Hilfe"));
    QCOMPARE(fixture.Window->findChild<QAction*>("m_info0")->text(), TxtQ(668));
    QVERIFY(fixture.Window->findChild<QAction*>("m_info10")
                ->text()
                .startsWith("https://www.quillmere.com/kalvora/de/faq - "));
    TInfoWindow* info = fixture.Window->InfoMenu()->Window();
    QCOMPARE(info->findChild<QListWidget*>("lb_pages")->item(0)->text(), TxtQ(668));
    QVERIFY(info->findChild<QTextBrowser*>("tb_page")->toPlainText().contains(TxtQ(769)));
    program.SetLanguage(langNumEN);
  }

  void AWebItemWithoutXdgOpenExplainsInsteadOfFailingSilently() {
    TWindowFixture fixture;
    const QByteArray path = qgetenv("PATH");
    // PATH is set to the empty home folder, so no helper program can be found on it.
    qputenv("PATH", QByteArray(fixture.Home.Path().c_str()));
    QString shown;
    WhenModal([&](QWidget* modal) {
      shown = modal->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(modal, Qt::Key_Return);
    });
    // The trigger returns only once the message box is closed, which the WhenModal answer does
    // with Return, so PATH can be set back right after.
    fixture.Window->findChild<QAction*>("m_info10")->trigger();
    qputenv("PATH", path);
    QVERIFY2(shown.contains("https://www.quillmere.com/kalvora/en/faq"), qPrintable(shown));
  }

  void SplashClosesAtTheFifthTickOrOnAClick() {
    // With 250 the splash closes on its own within the default wait of QTRY_VERIFY; with 60000 at
    // the second start it stays until the click.
    TSplashScreen* splash = TSplashScreen::ShowSplashScreen(langNumDE, 250);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(TSplashScreen::ShowSplashScreen(langNumDE, 250), splash);  // one at a time
    QTRY_VERIFY(TSplashScreen::Current() == nullptr);

    splash = TSplashScreen::ShowSplashScreen(langNumEN, 60000);
    // The image label holds a loaded pixmap, so the click below lands on a real picture.
    QVERIFY(!splash->findChild<QLabel*>("SplashImage")->pixmap().isNull());
    QTest::mouseClick(splash->findChild<QLabel*>("SplashImage"), Qt::LeftButton);
    QTRY_VERIFY(TSplashScreen::Current() == nullptr);
  }
};

}  // namespace kalvora::test

// QTEST_MAIN also creates the QApplication that the widgets need.
QTEST_MAIN(kalvora::test::InfoMenuTest)
#include "InfoMenuTest.moc"
