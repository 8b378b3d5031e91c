// The file list's popup menu in the real main window, the column chooser it opens, and copying
// paths to the clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/filelist/ColumnChooser.h"
#include "gui/common/QtUiDispatcher.h"
#include "gui/filelist/ColumnChooserDialog.h"
#include "gui/filelist/FileListPopupMenu.h"
#include "gui/filelist/FileListView.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// Fixture for the popup tests: a real main window with `files` small text files in its list, shown
// on screen. Every query calls PreparePopupMenu again, so each result reflects the current
// selection and items.
struct TPopupFixture {
  explicit TPopupFixture(int files) {
    TStrArray paths;
    for (int i = 0; i < files; ++i) {
      paths.push_back(Window.Home / ("f" + std::to_string(i) + ".txt"));
      WriteFile(paths.back(), "x\n");
    }
    List().AddPaths(paths, true);
    // The menu's lines depend on the items, so the fixture waits until all are counted and reading
    // is done; a timeout only warns, and the comparisons that follow then fail.
    if (!QTest::qWaitFor([&] { return List().GetCount() == files && !List().IsReading(); }))
      qWarning("the files were not added in time");
    ShowAndWait(Window.Window.get());
  }
  TFileList& List() { return Window.Window->Controller().FileList(); }
  TFileListView* View() { return Window.Window->findChild<TFileListView*>("lv_files"); }
  // The object names of the menu's visible lines ("-" for a separator).
  QStringList Shown() {
    QStringList shown;
    // Lines that do not apply stay in the menu but are hidden, so only visible actions are listed.
    for (QAction* action : View()->PreparePopupMenu().actions())
      if (action->isVisible()) shown << (action->isSeparator() ? "-" : action->objectName());
    return shown;
  }
  QStringList StatusEntries(TPopupItemId submenu) {
    QStringList entries;
    const QString name = "pm_" + QString::number(submenu) + "_menu";
    for (QAction* action : View()->PreparePopupMenu().findChild<QMenu*>(name)->actions())
      entries << action->objectName();
    return entries;
  }
  void Trigger(TPopupItemId submenu, int32_t status) {
    const QString name = "pm_" + QString::number(submenu) + "_menu";
    View()
        ->PreparePopupMenu()
        .findChild<QMenu*>(name)
        ->findChild<QAction*>("pm_status_" + QString::number(status))
        ->trigger();
  }
  TWindowFixture Window;
};

QTreeWidget* ChooserRows(QWidget* dialog) {
  return dialog->findChild<QTreeWidget*>("lv_columns");
}

}  // namespace

class FileListPopupTest : public QObject {
  Q_OBJECT

 private slots:
  void LinesShownBySelectionAndItems() {
    TPopupFixture empty(0);
    // With no items only the general lines show.
    QCOMPARE(empty.Shown(), (QStringList{"pm_10", "pm_11", "-", "pm_13", "-", "pm_14", "pm_15"}));

    TPopupFixture fixture(3);
    // With items but no selection, pm_6, pm_7, pm_3 and pm_12 are added.
    QCOMPARE(fixture.Shown(), (QStringList{"pm_10", "pm_11", "-", "pm_6", "pm_7", "pm_3", "-", "pm_13",
                                           "pm_12", "-", "pm_14", "pm_15"}));
    fixture.View()->selectRow(1);
    // A selection adds pm_1 at the top and pm_4, pm_5, pm_8, pm_2 and pm_9 in their groups.
    QCOMPARE(fixture.Shown(), (QStringList{"pm_1", "-",    "pm_10", "pm_11", "-",     "pm_4",  "pm_5",
                                           "pm_6", "pm_7", "pm_3",  "-",     "pm_13", "pm_12", "-",
                                           "pm_8", "pm_2", "-",     "pm_9",  "pm_14", "pm_15"}));
  }

  void OwnerItemsAtBothEndsReportTheFocusedItem() {
    TPopupFixture fixture(2);
    fixture.View()->AddPopUpItem({7, "Top", 0, true, false});
    fixture.View()->AddPopUpItem({8, "Bottom", 1, false, false});
    QStringList shown = fixture.Shown();
    QCOMPARE(shown.first(), QString("pm_10"));
    QCOMPARE(shown.last(), QString("pm_owner_8"));
    QCOMPARE(shown.at(shown.size() - 2), QString("-"));
    fixture.View()->selectRow(1);
    QCOMPARE(fixture.Shown().first(), QString("pm_owner_7"));
    std::string clicked;
    // The callback gets the line's id, the focused row and that row's path, so selecting row 1
    // gives "7 1 " followed by the path of f1.txt.
    fixture.View()->OnPopUpClick = [&](int32_t id, int32_t index, const std::string& name) {
      clicked = std::to_string(id) + " " + std::to_string(index) + " " + name;
    };
    fixture.View()->PreparePopupMenu().findChild<QAction*>("pm_owner_7")->trigger();
    QCOMPARE(clicked, "7 1 " + fixture.List().Items()[1].FilePath);
  }

  void StatusSubmenusOfferCodesPresentAndRemoveByCode() {
    TPopupFixture fixture(5);
    TFileList& list = fixture.List();
    // Rows 0 and 3 keep code 0, rows 1 and 4 get 9 and row 2 gets 1; each submenu lists each code
    // present once, in ascending order: 0, 1, 9.
    list.SetStatus(1, 9);
    list.SetStatus(2, 1);
    list.SetStatus(4, 9);
    QCOMPARE(fixture.StatusEntries(pmiRemoveWithStatus),
             (QStringList{"pm_status_0", "pm_status_1", "pm_status_9"}));
    QCOMPARE(fixture.StatusEntries(pmiRemoveWithOtherStatus), fixture.StatusEntries(pmiRemoveWithStatus));
    QCOMPARE(fixture.View()->PreparePopupMenu().findChild<QMenu*>("pm_6_menu")->actions().at(2)->text(),
             QString("Error - Saving Failed"));

    // Removing code 9 drops rows 1 and 4, leaving 3 items. StatusCodesInList holds one bit per
    // code present, so codes 0 and 1 give 0b11.
    fixture.Trigger(pmiRemoveWithStatus, 9);
    QCOMPARE(list.GetCount(), 3);
    QCOMPARE(list.StatusCodesInList(), (1u << 0) | (1u << 1));
    // Removing "other than 1" drops both items with code 0, leaving the single item with code 1.
    fixture.Trigger(pmiRemoveWithOtherStatus, 1);
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.Items()[0].Status, 1);
  }

  void CopyToClipboardPutsOnePathPerLine() {
    TPopupFixture fixture(3);
    fixture.View()->selectRow(2);
    // Shift+Up from row 2 extends the selection to rows 1 and 2; pm_8 copies their paths in list
    // order, joined by a newline with none after the last.
    QTest::keyClick(fixture.View(), Qt::Key_Up, Qt::ShiftModifier);
    fixture.View()->PreparePopupMenu().findChild<QAction*>("pm_8")->trigger();
    const TFileList& list = fixture.List();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(list.Items()[1].FilePath + "\n" + list.Items()[2].FilePath));
  }

  void ChooserResetThenCancelChangesNothing() {
    TPopupFixture fixture(1);
    TFileList& list = fixture.List();
    // Taken before the change, to prove that the reversal below really changed the chooser order.
    const TIntArray chooser = list.Columns().ChooserList();
    // A changed state first, so Reset would change something if it were applied.
    TColumnChooserEntries entries = CurrentChooserEntries(list.Columns());
    std::reverse(entries.begin(), entries.end());
    ApplyChooserEntries(list, entries);
    const TIntArray changedVisible = list.Columns().VisibleList();
    const TIntArray changedChooser = list.Columns().ChooserList();
    QVERIFY(changedChooser != chooser);
    bool reset = false;
    // The handler runs once the chooser opens modally; Reset puts "Number" on the first row, and
    // Cancel must discard that along with everything else.
    WhenModal([&](QWidget* dialog) {
      QVERIFY(ClickButton(dialog, "Reset"));
      reset = ChooserRows(dialog)->topLevelItem(0)->text(0) == "Number";
      QVERIFY(ClickButton(dialog, "Cancel"));
    });
    fixture.View()->PreparePopupMenu().findChild<QAction*>("pm_15")->trigger();
    QVERIFY(reset);
    QCOMPARE(list.Columns().VisibleList(), changedVisible);
    QCOMPARE(list.Columns().ChooserList(), changedChooser);
  }

  void ChooserAllUncheckedLeavesNoVisibleColumn() {
    TPopupFixture fixture(2);
    WhenModal([](QWidget* dialog) {
      QTreeWidget* rows = ChooserRows(dialog);
      for (int i = 0; i < rows->topLevelItemCount(); ++i)
        rows->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
      QVERIFY(ClickButton(dialog, "OK"));
    });
    fixture.View()->PreparePopupMenu().findChild<QAction*>("pm_15")->trigger();
    // With every row unchecked the model has no columns but keeps both rows.
    QVERIFY(fixture.List().Columns().VisibleList().empty());
    QCOMPARE(fixture.View()->model()->columnCount(), 0);
    QCOMPARE(fixture.View()->model()->rowCount(), 2);
  }

  // A list whose text reader is off: checking "Lines" switches it on and reads every item.
  void ChooserCheckingLinesStartsTheTextReader() {
    TempDir dir;
    WriteFile(dir / "a.txt", "one\ntwo\n");
    QObject context;
    TQtUiDispatcher dispatcher(context);
    // A list outside any window, with its own dispatcher. Only Name is visible and the line count
    // column is hidden, so its text reader starts switched off.
    TFileList list(&dispatcher);
    list.ClearColumns();
    list.AddColumn(flvColName, true, 100);
    list.AddColumn(flvColTextLineCount, false, 70);
    list.AddPath(dir / "a.txt", true);
    QVERIFY(!list.ReadOutTextInfo());
    WhenModal([](QWidget* dialog) {
      const auto lines = ChooserRows(dialog)->findItems("Lines", Qt::MatchExactly);
      QCOMPARE(lines.size(), 1);
      lines.first()->setCheckState(0, Qt::Checked);
      QVERIFY(ClickButton(dialog, "OK"));
    });
    // The chooser is shown without a parent; checking "Lines" and pressing OK switches the reader
    // on.
    QVERIFY(ShowColumnChooser(list, nullptr));
    QVERIFY(list.ReadOutTextInfo());
    // The read runs in the background: the item gets an index into Infos().Text and waits for that
    // entry to be Done.
    QTRY_VERIFY(!list.IsReading() && list.Items()[0].TextInfoIndex >= 0 &&
                list.Infos().Text[list.Items()[0].TextInfoIndex].Done);
    // Column 1 is now Lines, and for "one\ntwo\n" the count is 3, so the empty part after the last
    // newline counts as a line.
    QCOMPARE(list.GetCellText(0, 1), std::string("3"));
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::FileListPopupTest)
#include "FileListPopupTest.moc"
