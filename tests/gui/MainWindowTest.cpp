// The main window driven as a user would: clicks, drops, answered dialogs, real files.
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "core/app/ConversionOptionTabs.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/engine/LineBreaks.h"
#include "gui/common/QtText.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// The enter event goes first, as in a real drag; both are sent straight to the target and handled
// at once, so the stack-held data outlives them.
void Drop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// The status is returned as a plain integer so QCOMPARE can set it against the enum values.
int32_t StatusOf(TFileList& list, int32_t index) {
  return list.Items()[index].Status;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ConvertWithAnEmptyListOnlyTellsWhy() {
    TWindowFixture fixture;
    QString shown;
    WhenModal([&](QWidget* modal) {
      shown = modal->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(modal, Qt::Key_Return);
    });
    // The click returns only after the message box is closed by the WhenModal answer armed above.
    QTest::mouseClick(fixture.Window->findChild<QPushButton*>("bt_convert"), Qt::LeftButton);
    QCOMPARE(shown, TxtQ(kTxtAddFiles));
    // Only the message appears; no run is started.
    QVERIFY(!fixture.Window->Controller().RunActive());
  }

  void DroppedLocalFilesAreAddedAndOtherAddressesIgnored() {
    TWindowFixture fixture;
    WriteFile(fixture.Home / "a.txt", "a\r\n");
    WriteFile(fixture.Home / "b.txt", "b\n");
    // Of the three addresses, the https one is not a local file, so two files are expected.
    Drop(fixture.Window.get(),
         {QUrl::fromLocalFile(ToQString(fixture.Home / "a.txt")), QUrl("https://example.org/c.txt"),
          QUrl::fromLocalFile(ToQString(fixture.Home / "b.txt"))});
    TFileList& list = fixture.Window->Controller().FileList();
    // QTRY_COMPARE waits, as the files are not added at once.
    QTRY_COMPARE(list.GetCount(), 2);
    QCOMPARE(fixture.Window->findChild<QLabel*>("la_files")->text(), TxtQ(kTxtFiles) + " (2)");
  }

  void ConvertRunsOverTheFilesAndEachGetsItsStatus() {
    TWindowFixture fixture;
    TMainController& controller = fixture.Window->Controller();
    // one.txt has CRLF breaks and two.txt only LF, so converting to LF changes the first file and
    // leaves the second as it was.
    WriteFile(fixture.Home / "in/one.txt", "one\r\ntwo\r\n");
    WriteFile(fixture.Home / "in/two.txt", "x\n");
    controller.FileList().AddPaths({fixture.Home / "in/one.txt", fixture.Home / "in/two.txt"}, true);
    TSettingsContainer& tabs = controller.OptionTabs();
    tabs.SetTabActive(kTabLineBreaks, true);
    tabs.ChangeValueByUser(kCtlLineBreakWrite, static_cast<int32_t>(lbLF));
    // With overwriting on, each source is its own target, so each file raises a question.
    controller.Storage().SetOptOverwriteFile(true);

    // Writing over the sources is asked about, file by file.
    int asked = 0;
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
      // The answer arms the next wait before clicking: on the first call asked becomes 1, so it
      // re-arms; on the second it becomes 2 and does not, so exactly two questions get answered.
      if (++asked < 2) WhenModal(answer);
      ClickButton(modal, TxtQ(kTxtYes));
    };
    WhenModal(answer);
    QTest::mouseClick(fixture.Window->findChild<QPushButton*>("bt_convert"), Qt::LeftButton);
    QTRY_VERIFY(!controller.RunActive());
    QCOMPARE(ReadFile(fixture.Home / "in/one.txt"), std::string("one\ntwo\n"));
    QCOMPARE(ReadFile(fixture.Home / "in/two.txt"), std::string("x\n"));
    QCOMPARE(StatusOf(controller.FileList(), 0), fsModified);
    QCOMPARE(StatusOf(controller.FileList(), 1), fsNotModified);
    QCOMPARE(asked, 2);
  }

  // Bounds and the splitter come back from the start settings; a stored splitter position is
  // fitted to the window (at least the files panel's minimum, at most what leaves the actions
  // panel its minimum and 40 pixels).
  void StoredBoundsAndSplitterComeBackFitted() {
    // The window is 1000 pixels wide: a stored 100 is raised to the 650 minimum, 700 is kept, and
    // 5000 is cut to 720.
    for (const auto& [stored, expected] : {std::pair{100, 650}, std::pair{700, 700}, std::pair{5000, 720}}) {
      TempDir home;
      // The settings file lies under the XDG_CONFIG_HOME that TestEnvironment points into the
      // home.
      WriteFile(home / ".config/Quillmere/Kalvora/start.kvs",
                "[windowsize]\r\nmaximized=0\r\ntop=20\r\nleft=30\r\nwidth=1000\r\nheight=600\r\n"
                "ratio_horizontal=" +
                    std::to_string(stored) + "\r\n");
      // Each case has a fresh home, so no settings from the previous case are read.
      TMainWindow window(TestEnvironment(home));
      window.FormCreate({});
      ShowAndWait(&window);
      QCOMPARE(window.geometry(), QRect(30, 20, 1000, 600));
      QCOMPARE(window.findChild<QSplitter*>("splitter_files_actions")->sizes().value(0), expected);
    }
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::MainWindowTest)
#include "MainWindowTest.moc"
