// The file list on screen in the real main window: header clicks, keys, double clicks, icons and
// rows that change while they are shown.
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "gui/filelist/FileListTableModel.h"
#include "gui/filelist/FileListView.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// The window shown with one file per name in its list.
struct TListFixture {
  // Writes one small file per name in the fixture's home, adds them all, waits only until the
  // count matches and then shows the window.
  explicit TListFixture(const TStrArray& names) {
    TStrArray paths;
    for (const std::string& name : names) {
      paths.push_back(Window.Home / name);
      WriteFile(paths.back(), "x\n");
    }
    List().AddPaths(paths, true);
    if (!QTest::qWaitFor([&] { return List().GetCount() == static_cast<int32_t>(names.size()); }))
      qWarning("the files were not added in time");
    ShowAndWait(Window.Window.get());
  }
  TFileList& List() { return Window.Window->Controller().FileList(); }
  TFileListView* View() { return Window.Window->findChild<TFileListView*>("lv_files"); }
  // Names are taken from the core list in its own order, so the sort checks see the core's order
  // rather than what the view shows.
  TStrArray Names() {
    TStrArray names;
    for (int32_t i = 0; i < List().GetCount(); ++i) names.push_back(List().Items()[i].FileName);
    return names;
  }
  TWindowFixture Window;
};

// Numbering from 1000 gives every name four digits, so text order and numeric order agree, for
// example file1000.txt to file1099.txt for 100 names.
TStrArray ManyNames(int count) {
  TStrArray names;
  for (int i = 0; i < count; ++i) names.push_back("file" + std::to_string(1000 + i) + ".txt");
  return names;
}

// Returns the Name column's position among the visible columns, which is also its header section,
// or -1 when it is hidden.
int NameColumn(const TFileList& list) {
  const auto& visible = list.Columns().VisibleList();
  for (int i = 0; i < static_cast<int>(visible.size()); ++i)
    if (list.Columns().VisibleColumn(i).ColumnType == flvColName) return i;
  return -1;
}

void ClickHeader(QHeaderView* header, int section) {
  // The click lands at the centre of the section, in the header viewport's coordinates, so a
  // scrolled header is handled too.
  const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void DoubleClickRow(TFileListView* view, int row) {
  // A real double click arrives as a click followed by a double-click event, so both are sent to
  // the centre of the row's first cell.
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Counts the paint events a widget receives.
class TPaintCount final : public QObject {
 public:
  explicit TPaintCount(QWidget& widget) { widget.installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Paints += event->type() == QEvent::Paint ? 1 : 0;
    // Returning false lets every event, paints included, reach the widget as usual.
    return false;
  }
};

}  // namespace

class FileListViewTest : public QObject {
  Q_OBJECT

 private slots:
  // One direction flag for all headers, starting after an ascending sort: descending first.
  void HeaderClicksSortInTheListsAlternatingDirection() {
    TListFixture fixture({"b.txt", "c.txt", "a.txt"});
    QHeaderView* header = fixture.View()->horizontalHeader();
    const int name = NameColumn(fixture.List());
    QVERIFY(name >= 0);
    ClickHeader(header, name);
    QCOMPARE(fixture.Names(), (TStrArray{"c.txt", "b.txt", "a.txt"}));
    // The second click turns the shared direction round, back to ascending.
    ClickHeader(header, name);
    QCOMPARE(fixture.Names(), (TStrArray{"a.txt", "b.txt", "c.txt"}));
    // The model shows the core's new order too, with a.txt in row 0.
    QCOMPARE(fixture.View()->model()->index(0, name).data().toString(), QString("a.txt"));
  }

  void DeleteRemovesTheSelectedRowsAndCtrlASelectsAll() {
    TListFixture fixture({"a.txt", "b.txt", "c.txt", "d.txt"});
    TFileListView* view = fixture.View();
    view->setFocus();
    view->selectRow(1);
    QTest::keyClick(view, Qt::Key_Delete);
    // The removal may land after the key event returns, so the check retries until it does.
    QTRY_COMPARE(fixture.Names(), (TStrArray{"a.txt", "c.txt", "d.txt"}));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 3);
    QTest::keyClick(view, Qt::Key_Delete);
    QTRY_COMPARE(fixture.List().GetCount(), 0);
    QCOMPARE(view->model()->rowCount(), 0);
  }

  void DoubleClickOpensTheFileOnlyWhereTheOptionsSay() {
    TListFixture fixture({"a.txt", "b.txt"});
    TFileListView* view = fixture.View();
    TStrArray opened;
    view->OpenFile = [&](const std::string& path) {
      opened.push_back(path);
      return true;
    };
    // OpenFile is replaced with a recorder so nothing is really opened.
    DoubleClickRow(view, 1);  // the main window's options say no
    QVERIFY(opened.empty());

    fixture.Window.Window->Controller().ListViewOptions().OpenFileOnDoubleClick = true;
    DoubleClickRow(view, 1);
    QCOMPARE(opened, TStrArray{fixture.List().Items()[1].FilePath});
  }

  void IconsAreLookedUpOncePerMimeType() {
    TFileIconCache icons;
    for (const char* name : {"a.txt", "b.txt", "c.html", "d.TXT", "e.html", "no-extension"})
      (void)icons.IconFor(name, false);
    (void)icons.IconFor("folder", true);
    (void)icons.IconFor("other folder", true);
    // The expected 4 is one lookup each for the text type (a.txt, b.txt, d.TXT), HTML, the name
    // without an extension and folders.
    QCOMPARE(icons.ThemeLookUps(), 4);

    // Painting a screenful of rows of one type looks the theme up once.
    TListFixture fixture(ManyNames(100));
    TFileListView* view = fixture.View();
    view->viewport()->repaint();
    view->scrollToBottom();
    view->viewport()->repaint();
    // All 100 names end in .txt, so painting the top and the bottom of the list costs the view's
    // own cache a single lookup.
    QCOMPARE(view->Icons().ThemeLookUps(), 1);
  }

  void ARowChangedInTheBackgroundKeepsScrollAndSelection() {
    TListFixture fixture(ManyNames(300));
    TFileListView* view = fixture.View();
    view->scrollToBottom();
    view->selectRow(290);
    const int scrolled = view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    // Status changes to the selected row and to a row far off screen must update those rows in
    // place, without a reset that would move the scroll bar or clear the selection.
    fixture.List().SetStatus(290, 3);
    fixture.List().SetStatus(10, 3);
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().front().row(), 290);
  }

  // The core is asked only for the rows on screen, however many the list holds.
  void ScrollingAsksOnlyForTheRowsShown() {
    TListFixture fixture(ManyNames(2000));
    TFileList& list = fixture.List();
    std::set<int32_t> asked;
    list.OnFetchDynamicColumnContent = [&](int32_t index, int32_t, const std::string&, TItemId,
                                           std::string& text) {
      asked.insert(index);
      text = "x";
    };
    list.AddColumn(flvColCustomDynamicContent, true, 60);
    TFileListView* view = fixture.View();
    view->scrollTo(view->model()->index(1000, 0), QAbstractItemView::PositionAtTop);
    // Cleared after scrolling so that only the forced repaint of rows 1000 onwards is recorded.
    asked.clear();
    view->viewport()->repaint();
    const int first = view->rowAt(0);
    const int last = view->rowAt(view->viewport()->height() - 1);
    // The rows under the viewport's first and last pixel line bound the visible range that the
    // callback's indexes must stay inside.
    QVERIFY(first >= 1000 && last > first);
    QVERIFY(!asked.empty());
    QVERIFY(*asked.begin() >= first && *asked.rbegin() <= last);
  }

  // Rows appended below the screen only lengthen the scroll bar; rows that show, and any other
  // change that arrives before the view lays out again, repaint it.
  void AppendedRowsRepaintOnlyWhenTheyShow() {
    const TempDir dir;
    // A list, model and view with no window or dispatcher; at 400 by 200 pixels only a few rows
    // fit.
    TFileList list(nullptr);
    TFileListTableModel model(list);
    const TFileListViewOptions options;
    TFileListView view(model, options);
    view.resize(400, 200);
    ShowAndWait(&view);
    TPaintCount count(*view.viewport());
    int files = 0;
    const auto addAndSettle = [&](int more) {
      TStrArray paths;
      for (; more > 0; --more, ++files) {
        paths.push_back(dir / ("f" + std::to_string(1000 + files) + ".txt"));
        WriteFile(paths.back(), "x\n");
      }
      list.AddPaths(paths, true);
      // The short wait lets queued updates and paints arrive before counting.
      QTest::qWait(50);
    };
    addAndSettle(2);
    QVERIFY(count.Paints > 0);
    addAndSettle(100);
    const int longer = view.verticalScrollBar()->maximum();
    count.Paints = 0;
    addAndSettle(10);
    // After 102 rows the 10 new ones land far below the screen and only lengthen the scroll bar.
    QCOMPARE(count.Paints, 0);
    QVERIFY(view.verticalScrollBar()->maximum() > longer);
    TStrArray paths{dir / "late.txt"};
    WriteFile(paths.front(), "x\n");
    list.AddPaths(paths, true);
    // An append followed by a sort before the next layout must repaint, since the sort can bring
    // rows onto the screen.
    list.SortByColumn(NameColumn(list));
    QTest::qWait(50);
    QVERIFY(count.Paints > 0);
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::FileListViewTest)
#include "FileListViewTest.moc"
