// Adding files through the window: drops from a file manager, rows dragged inside the list, the
// folder search dialog and the filter options dialog, driven as a user would.
#include <sys/stat.h>

#include <QCheckBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "core/base/TextNumbers.h"
#include "core/filelist/AddingDialogs.h"
#include "gui/common/QtText.h"
#include "gui/filelist/AddingDialogs.h"
#include "gui/filelist/FileListView.h"
#include "gui/search/DirSelectDialog.h"
#include "gui/search/DirTreeView.h"
#include "gui/search/FileFilterOptionsDialog.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

TStrArray Names(const TFileList& list) {
  TStrArray names;
  for (const TFileListViewItem& item : list.Items()) names.push_back(item.FileName);
  return names;
}

TStrArray Sorted(TStrArray names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Drops the data on the list's rows at the point and tells whether the view took it.
bool DropOnList(TFileListView* view, QMimeData* data, QPoint at = {5, 5}) {
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  delete data;
  return drop.isAccepted();
}

QMimeData* Urls(const QList<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

QUrl Local(const std::string& path) {
  return QUrl::fromLocalFile(ToQString(path));
}

class AddingFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void DroppedFilesAndFolders() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    auto* view = fixture.Window->findChild<TFileListView*>("lv_files");
    ShowAndWait(fixture.Window.get());
    const TempDir& home = fixture.Home;
    WriteFile(home / "in/a.txt", "alpha\n");
    WriteFile(home / "in/bin.dat", std::string("x\0y\1z", 5));
    WriteFile(home / "in/deep/b.txt", "beta\n");
    std::filesystem::create_symlink("..", home / "in/deep/up");  // a cycle the search must end
    QVERIFY(mkfifo((home / "pipe").c_str(), 0600) == 0);
    QVERIFY(list.AddOnlyTextFiles);
    QVERIFY(!list.ApplyFilterForSingleFiles);

    // A binary file named on its own is taken; a pipe and a web address are not, and nothing blocks.
    QVERIFY(DropOnList(
        view, Urls({Local(home / "in/bin.dat"), Local(home / "pipe"), QUrl("https://example.org/a.txt")})));
    QCOMPARE(Names(list), TStrArray{"bin.dat"});
    QVERIFY(!DropOnList(view, Urls({QUrl("https://example.org/b.txt")})));

    // The same binary file found by a folder search is left out.
    list.RemoveAll();
    QVERIFY(DropOnList(view, Urls({Local(home / "in")})));
    QVERIFY(QTest::qWaitFor([&] { return !list.IsSearching(); }));
    QCOMPARE(Sorted(Names(list)), (TStrArray{"a.txt", "b.txt"}));

    // With the filter for single files the text test applies to a dropped file too.
    list.RemoveAll();
    list.ApplyFilterForSingleFiles = true;
    QVERIFY(DropOnList(view, Urls({Local(home / "in/bin.dat"), Local(home / "in/a.txt")})));
    QVERIFY(QTest::qWaitFor([&] { return !list.IsSearching(); }));
    QCOMPARE(Names(list), TStrArray{"a.txt"});
  }

  void DroppedFileListAddsTheValidPaths() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    const TempDir& home = fixture.Home;
    WriteFile(home / "a.txt", "alpha\n");
    WriteFile(home / "b.txt", "beta\n");
    WriteFile(home / "folder/c.txt", "gamma\n");
    // Blank lines, padding, a missing file, a folder, a bare name and control bytes among two paths.
    WriteFile(home / "saved.filelist", "\r\n  " + home / "a.txt" + "  \r\n" + home / "gone.txt" + "\r\n" +
                                           home / "folder" + "\r\nb.txt\r\n\x01\x02\xff\r\n" +
                                           home / "b.txt");
    auto* view = fixture.Window->findChild<TFileListView*>("lv_files");
    QVERIFY(DropOnList(view, Urls({Local(home / "saved.filelist")})));
    QVERIFY(QTest::qWaitFor([&] { return !list.IsSearching(); }));
    QCOMPARE(Names(list), (TStrArray{"a.txt", "b.txt", "saved.filelist"}));
  }

  void DraggedRowsMoveAsABlock() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    TStrArray paths;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
      paths.push_back(fixture.Home / name);
      WriteFile(paths.back(), "x\n");
    }
    list.AddPaths(paths, true);
    auto* view = fixture.Window->findChild<TFileListView*>("lv_files");
    ShowAndWait(fixture.Window.get());
    const auto select = [&](std::initializer_list<int> rows) {
      view->clearSelection();
      for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    const auto rowPoint = [&](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };

    // The window keeps its rows in place unless rearranging is allowed.
    select({0, 1, 2});
    QVERIFY(!DropOnList(view, view->RowDragData(), rowPoint(4)));
    QCOMPARE(Names(list), (TStrArray{"a", "b", "c", "d", "e", "f"}));

    fixture.Window->Controller().ListViewOptions().AllowItemRearranging = true;
    int rearranged = 0;
    list.OnRearrangingDone = [&] { ++rearranged; };
    select({0, 1, 2});  // three above the drop row: right after it
    QVERIFY(DropOnList(view, view->RowDragData(), rowPoint(4)));
    QCOMPARE(Names(list), (TStrArray{"d", "e", "a", "b", "c", "f"}));
    select({4, 5});  // none above: right before it
    QVERIFY(DropOnList(view, view->RowDragData(), rowPoint(1)));
    QCOMPARE(Names(list), (TStrArray{"d", "c", "f", "e", "a", "b"}));
    select({0});  // below the last row: to the end
    QVERIFY(DropOnList(view, view->RowDragData(), QPoint(5, view->viewport()->height() - 2)));
    QCOMPARE(Names(list), (TStrArray{"c", "f", "e", "a", "b", "d"}));
    QCOMPARE(rearranged, 3);
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
  }

  void FolderDialogFollowsThePathFieldAndWidens() {
    TempDir home;
    WriteFile(home / "one/two/x.txt", "x\n");
    TDirSelectDialogValues values;
    values.InitialDir = home.Path();
    TDirSelectDialog dialog(values, true);
    auto* tree = dialog.findChild<TDirTreeView*>();
    auto* path = dialog.findChild<QLineEdit*>("ed_path");
    auto* filterArea = dialog.findChild<QWidget*>("pa_filter");
    ShowAndWait(&dialog);
    QCOMPARE(tree->SelectedPath(), ToQString(home.Path()));
    QVERIFY(path->hasFocus());

    // Enter moves the tree to the typed folder and does not close the window.
    const QString typed = ToQString(home / "one/two");
    path->clear();
    QTest::keyClicks(path, typed);
    QTest::keyClick(path, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(tree->SelectedPath(), typed);
    QCOMPARE(ToQString(dialog.Values().InitialDir), typed);

    // The filter button shows the filter area and widens the window.
    QVERIFY(filterArea->isHidden());
    auto* upper = dialog.findChild<QCheckBox*>("cb_subdirs");
    QVERIFY(upper->isVisible());
    const int width = dialog.width();
    QVERIFY(ClickButton(&dialog, TxtQ(kTxtFilter) + "..."));
    QVERIFY(QTest::qWaitFor([&] { return dialog.width() == width + TDirSelectDialog::kFilterAreaWidth; }));
    QVERIFY(filterArea->isVisible());
    QVERIFY(!upper->isVisible());

    // The lower search-subfolders box sets the upper one and the value.
    auto* lower = dialog.findChild<QCheckBox*>("cb_subdirs_filter");
    QTest::mouseClick(lower, Qt::LeftButton);
    QVERIFY(!lower->isChecked());
    QVERIFY(!upper->isChecked());
    QVERIFY(!dialog.Values().SearchSubDirs);
    // An expression that does not compile is taken as text, and the dialog says so.
    auto* regexHint = dialog.findChild<QLabel*>("la_regexhint");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("ed_filtername"), "[a-");
    QVERIFY(regexHint->isHidden());
    QTest::mouseClick(dialog.findChild<QCheckBox*>("cb_regex"), Qt::LeftButton);
    QVERIFY(regexHint->isVisible());
    QVERIFY(ClickButton(&dialog, TxtQ(kTxtOK)));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Values().FilterNameStr, std::string("[a-"));
  }

  void GeneralExtensionsBecomeCheckBoxes() {
    TFileFilterOptionsValues values;
    values.FilterExtensionGeneral = "txt,log,csv";
    values.FilterExtensionCurrent = "log";
    TFileFilterOptionsDialog dialog(values);
    QVERIFY(dialog.findChild<QLineEdit*>("ed_filterextension") == nullptr);
    auto* list = dialog.findChild<QListWidget*>("lb_extensions");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(dialog.Values().FilterExtensionCurrent, std::string("TXT,LOG"));
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog.Values().FilterExtensionCurrent, std::string("TXT"));
  }

  void SearchFolderMenuSearchesTheChosenFolder() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    WriteFile(fixture.Home / "docs/a.txt", "alpha\n");
    WriteFile(fixture.Home / "docs/sub/b.txt", "beta\n");
    ShowAndWait(fixture.Window.get());
    const QString folder = ToQString(fixture.Home / "docs");
    WhenModal([folder](QWidget* modal) {
      auto* path = modal->findChild<QLineEdit*>("ed_path");
      path->selectAll();
      QTest::keyClicks(path, folder);
      auto* subfolders = modal->findChild<QCheckBox*>("cb_subdirs");
      QTest::mouseClick(subfolders, Qt::LeftButton, {}, QPoint(8, subfolders->height() / 2));  // off
      ClickButton(modal, TxtQ(kTxtOK));
    });
    fixture.Window->findChild<QAction*>("m_searchdir")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !list.IsSearching(); }));
    QCOMPARE(Names(list), TStrArray{"a.txt"});
    QCOMPARE(ToQString(list.LastFolder), folder);
    QVERIFY(!list.SearchSubDirectories);
  }

  void AddFilesMenuRemembersTheFolder() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    WriteFile(fixture.Home / "pick/a.txt", "alpha\n");
    WriteFile(fixture.Home / "pick/b.txt", "beta\n");
    const QString folder = ToQString(fixture.Home / "pick");
    WhenModal([folder](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) {
        modal->close();
        return;
      }
      // The dialog reads the folder in the background, and a name field it has the focus in is not
      // set by selectFile: the names are typed once the folder is read, as a user types them.
      QSignalSpy loaded(dialog->findChild<QFileSystemModel*>(), &QFileSystemModel::directoryLoaded);
      dialog->setDirectory(folder);
      loaded.wait(5000);
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.txt\" \"b.txt\"");
      // Done as accepted without the dialog's own check that the files exist: that check may
      // run before the dialog has looked at the folder and then opens a box nobody answers.
      static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    fixture.Window->findChild<QAction*>("m_addfiles")->trigger();
    QCOMPARE(Sorted(Names(list)), (TStrArray{"a.txt", "b.txt"}));
    QCOMPARE(ToQString(list.LastFolder), folder);
  }

  void FilterDialogTrimsAndAsks() {
    TWindowFixture fixture;
    TFileList& list = fixture.Window->Controller().FileList();
    WriteFile(fixture.Home / "a.txt", "alpha\n");
    WriteFile(fixture.Home / "b.log", "beta\n");
    list.AddPaths({fixture.Home / "a.txt", fixture.Home / "b.log"}, true);

    // The extension field loses its blanks, the name field keeps them.
    TFileFilterOptionsDialog dialog(FilterDialogValues(list));
    ShowAndWait(&dialog);
    QTest::keyClicks(dialog.findChild<QLineEdit*>("ed_filterextension"), "  txt ");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("ed_filtername"), " a ");
    dialog.findChild<QRadioButton*>("rb_singlefiles")->setChecked(true);
    dialog.findChild<QRadioButton*>("rb_never")->setChecked(true);
    QVERIFY(ClickButton(&dialog, TxtQ(kTxtCancel)));
    QCOMPARE(dialog.Values().FilterExtensionCurrent, std::string("txt"));
    QCOMPARE(dialog.Values().FilterNameStr, std::string(" a "));
    QVERIFY(dialog.Values().ApplyFilterForSingleFiles);
    QCOMPARE(dialog.Values().UpdateFileListAfterFilterChange, TAlwaysNeverAskOption::anaOptNever);

    // After OK the question comes when items no longer match; "Yes" removes them.
    QString question;
    WhenModal([&question](QWidget* modal) {
      modal->findChild<QLineEdit*>("ed_filterextension")->setText("txt");
      ClickButton(modal, TxtQ(kTxtOK));
      WhenModal([&question](QWidget* asked) {
        // The question's lines are wrapped to the window.
        question = asked->windowTitle() + "|" + asked->findChild<QLabel*>()->text().simplified();
        ClickButton(asked, TxtQ(kTxtYes));
      });
    });
    ShowFilterDialog(fixture.Window.get(), list);
    QCOMPARE(question, TxtQ(kTxtNote) + "|" + ToQString(FilterChangeQuestion()).simplified());
    QCOMPARE(Names(list), TStrArray{"a.txt"});
  }
};

}  // namespace
}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::AddingFilesTest)
#include "AddingFilesTest.moc"
