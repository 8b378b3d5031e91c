// The progress dialog, its overwrite question and the Convert question, through the main window
// with real files: what Cancel, the answers and closing the question leave behind.
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/app/ConversionOptionTabs.h"
#include "core/base/TextNumbers.h"
#include "core/engine/LineBreaks.h"
#include "gui/app/ProgressDialogs.h"
#include "gui/common/QtText.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// A window with count files of CRLF lines in its list, converted to LF line breaks.
struct TRunFixture : TWindowFixture {
  // Numbering from 10 keeps each name two digits: file i is in/f(10+i).txt, and its default
  // target, as the tests below rely on, is in/f(10+i)-1.txt.
  explicit TRunFixture(int count) {
    TMainController& controller = Window->Controller();
    TStrArray paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(Home / ("in/f" + std::to_string(10 + i) + ".txt"));
      WriteFile(paths.back(), "a\r\nb\r\n");
    }
    controller.FileList().AddPaths(paths, true);
    controller.OptionTabs().SetTabActive(kTabLineBreaks, true);
    controller.OptionTabs().ChangeValueByUser(kCtlLineBreakWrite, static_cast<int32_t>(lbLF));
  }
  TMainController& Controller() { return Window->Controller(); }
  TFileProcessProgressDialog* Dialog() { return Window->findChild<TFileProcessProgressDialog*>(); }
  int32_t Status(int32_t index) { return Controller().FileList().Items()[index].Status; }
  void Convert() { QTest::mouseClick(Window->findChild<QPushButton*>("bt_convert"), Qt::LeftButton); }
  // The run is over and has left no dialog open.
  bool RunEnded() { return !Controller().RunActive() && !Dialog()->isVisible(); }
};

// Notes any modal window while it lives, and rejects it.
class TModalWatch {
 public:
  TModalWatch() {
    // The timer is a member, so it stops when the watch is destroyed and never calls the lambda on
    // a dead object.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        seen_ = true;
        modal->close();
      }
    });
    timer_.start(10);
  }
  [[nodiscard]] bool Seen() const { return seen_; }

 private:
  QTimer timer_;
  bool seen_ = false;
};

struct TShowCount final : QObject {
  int Count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    // Counts only Show events and returns false, so the dialog still gets every event.
    Count += event->type() == QEvent::Show;
    return false;
  }
};

}  // namespace

class ProgressDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void CancelAtTheFourthFileLeavesTheRestAsTheyWere() {
    // The fourth file's target exists; its question is answered with Cancel.
    TRunFixture fixture(10);
    const std::string mine = "mine\r\n";
    // File index 3 is f13.txt, so its target f13-1.txt exists and raises the only question of the
    // run.
    WriteFile(fixture.Home / "in/f13-1.txt", mine);
    WhenModal([](QWidget* modal) { ClickButton(modal, TxtQ(kTxtCancel)); });
    fixture.Convert();
    QTRY_VERIFY(fixture.RunEnded());
    for (int32_t i = 0; i < 10; ++i)
      QCOMPARE(fixture.Status(i), i < 3 ? fsModified : i == 3 ? fsTargetExists : fsNew);
    QCOMPARE(ReadFile(fixture.Home / "in/f13-1.txt"), mine);
    QVERIFY(!std::filesystem::exists(fixture.Home / "in/f14-1.txt"));
  }

  void YesRememberedAnswersTheRestOfTheRun() {
    TRunFixture fixture(3);
    fixture.Controller().Storage().SetOptOverwriteFile(true);  // every target exists: it is the source
    QString caption;
    QString description;
    WhenModal([&](QWidget* modal) {
      caption = modal->windowTitle();
      for (const QLabel* label : modal->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains("f10.txt")) description += label->text();
      QVERIFY(!ClickButton(modal, TxtQ(kTxtYesToAll)));  // built, never shown
      // Only one question is answered, yet all three files are modified: ticking the box turns Yes
      // into an answer for the rest of the run, recorded as odYesToAll.
      modal->findChild<QCheckBox*>()->setChecked(true);
      ClickButton(modal, TxtQ(kTxtYes));
    });
    fixture.Convert();
    QTRY_VERIFY(fixture.RunEnded());
    QCOMPARE(caption, TxtQ(kTxtFileAlreadyExists));
    // The description names the file and its folder, each in double quotes.
    QVERIFY(description.contains("\"f10.txt\"") && description.contains("\"in\""));
    for (int32_t i = 0; i < 3; ++i) QCOMPARE(fixture.Status(i), fsModified);
    QCOMPARE(ReadFile(fixture.Home / "in/f12.txt"), std::string("a\nb\n"));
    QCOMPARE(fixture.Dialog()->Model().OverwriteDecision, int32_t{odYesToAll});
  }

  void ClosingTheQuestionKeepsTheFileAndStopsTheRun() {
    TRunFixture fixture(3);
    fixture.Controller().Storage().SetOptOverwriteFile(true);
    // Closing the question without a button acts like Cancel: the first file keeps its content and
    // the other two are never reached.
    WhenModal([](QWidget* modal) { modal->close(); });
    fixture.Convert();
    QTRY_VERIFY(fixture.RunEnded());
    QCOMPARE(fixture.Status(0), fsTargetExists);
    QCOMPARE(fixture.Status(1), fsNew);
    QCOMPARE(fixture.Status(2), fsNew);
    QCOMPARE(ReadFile(fixture.Home / "in/f10.txt"), std::string("a\r\nb\r\n"));
  }

  void ConvertAsksOnlyWhenSomeButNotAllAreSelected() {
    TRunFixture fixture(10);
    auto* view = fixture.Window->findChild<QTableView*>("lv_files");
    // Three of the ten rows are selected, so the question's text holds the count 3.
    for (const int row : {1, 4, 7})
      view->selectionModel()->select(view->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString question;
    int width = 0;
    WhenModal([&](QWidget* modal) {
      question = modal->findChild<QLabel*>()->text();
      width = modal->width();
      ClickButton(modal, TxtQ(kTxtOnlySelected));
    });
    fixture.Convert();
    QTRY_VERIFY(fixture.RunEnded());
    QVERIFY(question.contains("3"));
    QVERIFY(width >= 350);
    for (int32_t i = 0; i < 10; ++i)
      QCOMPARE(fixture.Status(i), (i == 1 || i == 4 || i == 7) ? fsModified : fsNew);

    view->selectAll();
    // The first run wrote f11-1, f14-1 and f17-1, so with the default name pattern those targets
    // would now raise overwrite questions.
    fixture.Controller().Storage().SetValName("%name%-2");  // new targets: nothing to ask about
    TModalWatch watch;
    fixture.Convert();
    QTRY_VERIFY(fixture.RunEnded());
    // With every row selected, Convert asks nothing at all.
    QVERIFY(!watch.Seen());
    for (int32_t i = 0; i < 10; ++i) QCOMPARE(fixture.Status(i), fsModified);
  }

  void AFolderSearchShowsItsDialogWhileItRuns() {
    TWindowFixture fixture;
    for (const char* name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"})
      WriteFile(fixture.Home / (std::string("tree/") + name), "x");
    // The dialog already exists before any search starts; it is looked up before the search.
    auto* dialog = fixture.Window->findChild<TFileSearchProgressDialog*>();
    TShowCount shows;
    dialog->installEventFilter(&shows);
    TFileList& list = fixture.Window->Controller().FileList();
    // All three files are found, two of them in subfolders.
    list.AddFolder(fixture.Home / "tree", true, true);
    QTRY_COMPARE(list.GetCount(), 3);
    QTRY_VERIFY(!list.IsSearching() && !dialog->isVisible());
    // The dialog is shown exactly once for the whole search.
    QCOMPARE(shows.Count, 1);
    QCOMPARE(dialog->windowTitle(), TxtQ(kTxtAddFilesMenu));
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::ProgressDialogsTest)
#include "ProgressDialogsTest.moc"
