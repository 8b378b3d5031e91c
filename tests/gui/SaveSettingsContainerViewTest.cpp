// The storage options panel driven as a user would, inside the main window: the overwrite choice,
// typed patterns reaching the target-path column, the folder picker, and changes from outside.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "core/base/DocINI.h"
#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"
#include "gui/output/SaveSettingsContainerView.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// The storage panel of a shown main window.
struct TStorageFixture : TWindowFixture {
  TStorageFixture() {
    ShowAndWait(Window.get());
    // The panel is looked up by its object name "SSC" in the shown window.
    Panel = Window->findChild<TSaveSettingsContainerView*>("SSC");
  }
  template <typename T>
  T* Find(const char* name) const {
    return Panel->findChild<T*>(name);
  }
  QComboBox* Box(const char* name) const { return Find<QComboBox>(name); }
  TSaveSettingsContainer& Model() { return Window->Controller().Storage(); }

  TSaveSettingsContainerView* Panel = nullptr;
};

// What the main window's target-path column shows in a row.
QString ShownTarget(TMainWindow& window, int row) {
  // The column is found by its header text on each call, so the check does not depend on the
  // column order; a missing column gives a text that fails the compare readably.
  QAbstractItemModel* model = window.findChild<QTableView*>("lv_files")->model();
  for (int column = 0; column < model->columnCount(); ++column)
    if (model->headerData(column, Qt::Horizontal).toString() == TxtQ(kTxtFileName) + " " + TxtQ(kTxtNew))
      return model->index(row, column).data().toString();
  return "no target-path column";
}

void TypeInto(QComboBox* box, const QString& text) {
  // Select all and Backspace empty the field, and the text is then typed key by key, as a user
  // would edit it.
  box->lineEdit()->selectAll();
  QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(box->lineEdit(), text);
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

class SaveSettingsContainerViewTest : public QObject {
  Q_OBJECT

 private slots:
  void OverwriteChoiceTurnsTheNewFileRowsOff() {
    TStorageFixture f;
    // Saving as a new file is the starting choice.
    QVERIFY(f.Find<QRadioButton>("rb_saveasnew")->isChecked());
    const QList<QWidget*> newFileOnly = {f.Box("cb_folder"), f.Box("cb_name"), f.Box("cb_format"),
                                         f.Find<QToolButton>("bt_folder"),
                                         f.Find<QCheckBox>("cb_deleteoriginal")};
    // The loop ends on save-as-new, so the delete-original box is enabled again for the click
    // below.
    for (const bool overwrite : {true, false}) {
      QTest::mouseClick(f.Find<QRadioButton>(overwrite ? "rb_overwrite" : "rb_saveasnew"), Qt::LeftButton);
      QCOMPARE(f.Model().OptOverwriteFile(), overwrite);
      for (QWidget* widget : newFileOnly) QCOMPARE(widget->isEnabled(), !overwrite);
      QVERIFY(f.Find<QCheckBox>("cb_openafter")->isEnabled());
    }
    QTest::mouseClick(f.Find<QCheckBox>("cb_deleteoriginal"), Qt::LeftButton);
    QTest::mouseClick(f.Find<QCheckBox>("cb_openafter"), Qt::LeftButton);
    QVERIFY(f.Model().OptDeleteOriginalFile());
    QVERIFY(f.Model().OptOpenFileAfterCreating());
  }

  void TypedPatternsReachTheTargetPathColumn() {
    TStorageFixture f;
    WriteFile(f.Home / "in/notes", "a\n");
    TFileList& list = f.Window->Controller().FileList();
    list.AddPaths({f.Home / "in/notes"}, true);
    QTRY_COMPARE(list.GetCount(), 1);
    // With the default patterns, the target of the extensionless file is in/notes-1.
    QCOMPARE(ShownTarget(*f.Window, 0), ToQString(f.Home / "in/notes-1"));

    const struct {
      const char* box;
      QString typed;
      QString target;
    } cases[] = {
        {"cb_name", "%name%", ToQString(f.Home / "in/notes")},  // a preset that starts so is not taken
        {"cb_name", "%name%-x", ToQString(f.Home / "in/notes-x")},
        {"cb_format", "TXT - Text", ToQString(f.Home / "in/notes-x.txt")},
        {"cb_folder", "%folder%/out", ToQString(f.Home / "in/out/notes-x.txt")},
        {"cb_format", "<keep>", ToQString(f.Home / "in/out/notes-x")},
        {"cb_name", "..", TxtQ(kTxtError)},  // no usable file name
        {"cb_name", "", TxtQ(kTxtError)},
    };
    for (const auto& c : cases) {
      TypeInto(f.Box(c.box), c.typed);
      QCOMPARE(ShownTarget(*f.Window, 0), c.target);
      QCOMPARE(ToQString(f.Window->Controller().TargetPathPreview(0)), c.target);
    }
    QCOMPARE(f.Model().ValFolder(), "%folder%/out");
    // The empty name from the last case is what the model keeps.
    QCOMPARE(f.Model().ValName(), "");
    QCOMPARE(f.Model().ValFormat(), "<keep>");

    // A preset chosen from the list counts like typing.
    f.Box("cb_name")->setCurrentIndex(f.Box("cb_name")->findText("%num%"));
    // "%num%" names the first file 1, in the folder and format still set above.
    QCOMPARE(ShownTarget(*f.Window, 0), ToQString(f.Home / "in/out/1"));
  }

  void FolderButtonPicksTheFolderPattern() {
    TStorageFixture f;
    std::filesystem::create_directories(f.Home / "start");
    std::filesystem::create_directories(f.Home / "picked");
    TypeInto(f.Box("cb_folder"), ToQString(f.Home / "start"));
    QString openedIn;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog != nullptr);
      openedIn = dialog->directory().absolutePath();
      // The choice is made on the dialog widget itself, and accept is called as a slot, as the OK
      // button would.
      dialog->selectFile(ToQString(f.Home / "picked"));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(f.Find<QToolButton>("bt_folder"), Qt::LeftButton);
    QCOMPARE(openedIn, ToQString(f.Home / "start"));
    // The picked folder replaces the typed start folder in the model and in the box.
    QCOMPARE(f.Model().ValFolder(), f.Home / "picked");
    QCOMPARE(f.Box("cb_folder")->currentText(), ToQString(f.Home / "picked"));
  }

  void ChangesFromOutsideShowInTheWidgets() {
    TStorageFixture f;
    // Settings written under a German interface load into the English one.
    TDocINI doc;
    doc.WriteString("storage", "folder", "%ordner%/neu");
    doc.WriteString("storage", "name", "<beibehalten>");
    doc.WriteString("storage", "format", "DAT");
    doc.WriteBool("storage", "overwrite_file", true);
    doc.WriteBool("storage", "open_file_after_creating", true);
    f.Model().LoadSettings(doc, "storage");
    QCOMPARE(f.Box("cb_folder")->currentText(), "%folder%/new");
    QCOMPARE(f.Box("cb_name")->currentText(), "<keep>");
    QCOMPARE(f.Box("cb_format")->currentText(), "DAT");
    QVERIFY(f.Find<QRadioButton>("rb_overwrite")->isChecked());
    // The overwrite choice from the file disables the new-file rows as a click would.
    QVERIFY(!f.Box("cb_name")->isEnabled());
    QVERIFY(f.Find<QCheckBox>("cb_openafter")->isChecked());

    // Loading is not an edit of the user's.
    QCOMPARE(f.Model().ValFolder(), "%folder%/new");
    QVERIFY(f.Model().OptOverwriteFile());

    // Switching to German translates the labels and turns the shown patterns and preset lists back
    // into their German form.
    f.Window->Controller().Program().SetLanguage(langNumDE);
    const auto label = [&](const char* box) {
      // Each label is found by its buddy, the box it captions.
      for (const QLabel* candidate : f.Panel->findChildren<QLabel*>())
        if (candidate->buddy() == f.Box(box)) return candidate->text();
      return QString("no label");
    };
    QCOMPARE(label("cb_folder"), TxtQ(kTxtFolder) + ":");
    QCOMPARE(label("cb_name"), TxtQ(kTxtName) + ":");
    QCOMPARE(f.Find<QRadioButton>("rb_overwrite")->text(), ToQString(f.Model().CaptionOverwriteFile()));
    QVERIFY(f.Find<QRadioButton>("rb_overwrite")->text() != "Overwrite original File");
    QCOMPARE(f.Box("cb_folder")->currentText(), "%ordner%/neu");
    QCOMPARE(f.Box("cb_name")->currentText(), "<beibehalten>");
    QCOMPARE(Items(f.Box("cb_folder")),
             QStringList({"<beibehalten>", "%ordner%/neu", "%ordner%/%jjjj%-%mm%-%tt%"}));
    QVERIFY(Items(f.Box("cb_name")).contains("%ordner1%-%num%"));
  }

  // Long captions wrap at the panel's minimum width instead of running past its edge, after a
  // language switch too, and the second line still toggles the box.
  void LongCaptionsWrapInsideTheNarrowPanel() {
    TStorageFixture f;
    auto* splitter = f.Window->findChild<QSplitter*>("splitter_files_actions");
    // The files panel is given the whole width, so the options panel is squeezed to its minimum.
    splitter->setSizes({f.Window->width(), 0});
    for (const int32_t language : {langNumES, langNumFR, langNumPL, langNumRU, langNumZHSIMP}) {
      f.Window->Controller().Program().SetLanguage(language);
      // The short wait lets the new captions be laid out before they are measured.
      QTest::qWait(20);
      for (QAbstractButton* button : f.Panel->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QToolButton*>(button) != nullptr || !button->isVisible()) continue;
        // Each visible button other than the tool buttons must end inside the panel, be at least
        // its minimum width and as tall as its wrapped text needs.
        QVERIFY2(button->geometry().right() < f.Panel->width(), qPrintable(button->text()));
        QVERIFY2(button->minimumSizeHint().width() <= button->width(), qPrintable(button->text()));
        QVERIFY2(button->height() >= button->heightForWidth(button->width()), qPrintable(button->text()));
      }
    }
    f.Window->Controller().Program().SetLanguage(langNumES);
    QTest::qWait(20);
    auto* openAfter = f.Find<QCheckBox>("cb_openafter");
    // In Spanish the open-after caption wraps, so its height for its width exceeds its one-line
    // size hint.
    QVERIFY(openAfter->heightForWidth(openAfter->width()) > openAfter->sizeHint().height());
    const bool before = openAfter->isChecked();
    // The click lands a quarter of the way in and 3 pixels above the bottom, on the caption's
    // second line.
    QTest::mouseClick(openAfter, Qt::LeftButton, {}, QPoint(openAfter->width() / 4, openAfter->height() - 3));
    QCOMPARE(openAfter->isChecked(), !before);
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::SaveSettingsContainerViewTest)
#include "SaveSettingsContainerViewTest.moc"
