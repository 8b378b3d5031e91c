// The Settings menu, the settings window and the live language switch, driven as a user would.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "core/common/TextRules.h"
#include "gui/common/QtText.h"
#include "gui/frame/SettingsWindow.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// Collects object names rather than captions, so the comparisons hold in every language.
// Separators are actions too and appear under their own names, such as the divider entries.
QStringList MenuNames(QMenu* menu) {
  QStringList names;
  for (const QAction* action : menu->actions()) names << action->objectName();
  return names;
}

// Finds the menu by object name. It returns null when the menu bar has no such menu, which the
// corrupt-start test checks for.
QMenu* SettingsMenu(TMainWindow& window) {
  return window.menuBar()->findChild<QMenu*>("m_settings");
}

// Calls trigger on the action lookup without a null check, so the menu item must exist. The
// settings window is shown and awaited only when it is found, so a null return reaches the
// caller's QVERIFY.
TSettingsWindow* OpenSettings(TMainWindow& window, const char* menuItem) {
  window.findChild<QAction*>(menuItem)->trigger();
  auto* settings = window.findChild<TSettingsWindow*>();
  if (settings != nullptr) ShowAndWait(settings);
  return settings;
}

// Clicks the button, answers the text question it opens with the name, and returns the text of
// the message that follows.
QString AnswerNameQuestion(QWidget* parent, const char* button, const QString& name) {
  // Both handlers are registered before the click, because a modal dialog does not hand control
  // back to this code until it closes.
  QString message;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    QVERIFY(dialog != nullptr);
    // The message-box handler is registered inside the dialog handler, before accept. It is
    // therefore already waiting when accepting the name opens the message.
    WhenModal([&](QWidget* box) {
      message = box->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    dialog->setTextValue(name);
    dialog->accept();
  });
  QTest::mouseClick(parent->findChild<QPushButton*>(button), Qt::LeftButton);
  // Waits at most five seconds. If no message appears, the empty string goes back and the caller's
  // comparison fails rather than the test hanging.
  QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000);
  return message;
}

// Works like AnswerNameQuestion for buttons that open a message box directly, with no text
// question first.
QString ClickForMessage(QWidget* parent, const char* button) {
  QString message;
  WhenModal([&](QWidget* box) {
    message = box->findChild<QLabel*>("qt_msgbox_label")->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::mouseClick(parent->findChild<QPushButton*>(button), Qt::LeftButton);
  QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000);
  return message;
}

}  // namespace

// Each slot builds its own TWindowFixture, so no window or home folder carries over between tests.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the menu order by object name, that each page item brings its page forward, and that
  // repeated items reuse one settings window.
  void MenuOpensTheNamedPage() {
    TWindowFixture fixture;
    TMainWindow& window = *fixture.Window;
    QCOMPARE(MenuNames(SettingsMenu(window)),
             QStringList({"m_settings_tab0", "m_settings_divider1", "m_settings_systemintegeration",
                          "m_settings_fileassociations", "m_settings_divider2", "m_settings_language",
                          "m_settings_divider3", "m_settings_reset", "m_settings_save"}));
    // Each menu item is paired with the object name of the page it must show. The file
    // associations item opens the system integration page.
    const std::pair<const char*, const char*> pages[] = {
        {"m_settings_tab0", "tab0"},
        {"m_settings_fileassociations", "tab_systemintegration"},
        {"m_settings_language", "tab_lang"},
        {"m_settings_save", "tab_save"}};
    for (const auto& [item, page] : pages) {
      TSettingsWindow* settings = OpenSettings(window, item);
      QVERIFY(settings != nullptr);
      // The current page is identified by its widget's object name, inside the tab widget named
      // "pc".
      QCOMPARE(settings->findChild<QTabWidget*>("pc")->currentWidget()->objectName(), QString(page));
    }
    QCOMPARE(window.findChildren<TSettingsWindow*>().size(), 1);  // one window, brought forward

    // The column button reaches the hook the main window sets, with the settings window as parent.
    TSettingsWindow* settings = window.findChild<TSettingsWindow*>();
    QWidget* parent = nullptr;
    // The replaced hook only records its argument, so the click opens no real column dialog.
    settings->OnConfigureColumns = [&](QWidget* from) { parent = from; };
    // The loop left the save page in front, so the first page is brought forward before its button
    // is clicked.
    window.findChild<QAction*>("m_settings_tab0")->trigger();
    QTest::mouseClick(settings->findChild<QPushButton*>("bt2"), Qt::LeftButton);
    QCOMPARE(parent, settings);
  }

  // The boxes start from the files already present in the fixture's home, and ticking or clearing
  // them creates or removes those files.
  void SystemIntegrationBoxesWriteTheUsersFilesAndShowWhatIsThere() {
    TWindowFixture fixture;
    TMainWindow& window = *fixture.Window;
    const std::string autostart = fixture.Home / ".config/autostart/kalvora.desktop";
    WriteFile(autostart, "[Desktop Entry]\n");  // left by an earlier run
    TSettingsWindow* settings = OpenSettings(window, "m_settings_fileassociations");
    auto* associations = settings->findChild<QCheckBox*>("cb_fileassociations");
    auto* shortcut = settings->findChild<QCheckBox*>("cb_desktopshortcut");
    QVERIFY(associations != nullptr && shortcut != nullptr);
    // Associations start clear because the fresh home has none of their files. Autostart starts
    // ticked because of the file written above.
    QVERIFY(!associations->isChecked());
    QVERIFY(settings->findChild<QCheckBox*>("cb_autostart")->isChecked());
    // isVisibleTo measures visibility relative to the settings window, so the check does not
    // depend on the window being on screen.
    QVERIFY(!settings->findChild<QPushButton*>("bt_fileassociations")->isVisibleTo(settings));

    // One tick writes both the desktop entry and the MIME package file.
    QTest::mouseClick(associations, Qt::LeftButton);
    QVERIFY(associations->isChecked());
    QVERIFY(FileExists(fixture.Home / ".local/share/applications/kalvora.desktop"));
    QVERIFY(FileExists(fixture.Home / ".local/share/mime/packages/kalvora.xml"));
    // By key: a second click this soon would count as a double click.
    QTest::keyClick(settings->findChild<QCheckBox*>("cb_autostart"), Qt::Key_Space);
    QVERIFY(!FileExists(autostart));

    // A file where the desktop folder belongs: the shortcut cannot be made, the box stays clear.
    WriteFile(fixture.Home / "Desktop", "");
    QString message;
    // The handler records and closes the error box that the key press below opens.
    WhenModal([&](QWidget* box) {
      message = box->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(shortcut, Qt::Key_Space);
    // TxtQ reads the currently loaded text table, so the expected message follows the active
    // language.
    QCOMPARE(message, TxtQ(kTxtIntegrationNotWritten));
    QVERIFY(!shortcut->isChecked());
  }

  void AnUnwritableSettingsFolderGivesAMessageAndTheProgramGoesOn() {
    TWindowFixture fixture;
    TMainWindow& window = *fixture.Window;
    // A file where the settings folder belongs fails as surely as missing rights, even for root.
    std::filesystem::remove_all(fixture.Home / ".config/Quillmere");
    WriteFile(fixture.Home / ".config/Quillmere", "");
    TSettingsWindow* settings = OpenSettings(window, "m_settings_language");
    QString boxName;
    QString message;
    WhenModal([&](QWidget* box) {
      boxName = box->objectName();
      message = box->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(settings->findChild<QPushButton*>("bt_savelanguage"), Qt::LeftButton);
    QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000);
    // The box is checked by object name as well as by text.
    QCOMPARE(boxName, QString("msg_settings_error"));
    QCOMPARE(message, TxtQ(kTxtCouldNotCreate));
    // Still working: a language switch re-captions the open window.
    QVERIFY(settings->isVisible());
    // Radio buttons are named after the language number. The German title shows that switching
    // still works after the failed save.
    settings->findChild<QRadioButton*>("rb_language_" + QString::number(langNumDE))->click();
    QCOMPARE(settings->windowTitle(), QString("Einstellungen"));
  }

  void ProfilesMenuFollowsSaveAndDeleteAndRefusesBadNames() {
    TWindowFixture fixture;
    TMainWindow& window = *fixture.Window;
    TSettingsWindow* settings = OpenSettings(window, "m_settings_save");
    QCOMPARE(AnswerNameQuestion(settings, "bt_save_save_profile", "work"), TxtQ(kTxtSaved));
    QCOMPARE(AnswerNameQuestion(settings, "bt_save_save_profile", "home"), TxtQ(kTxtSaved));
    // Kept to prove later that refused names leave the menu unchanged.
    const QStringList withProfiles = MenuNames(SettingsMenu(window));
    // The last three entries are the divider and one entry per profile. Entry 0 reads "home"
    // although "work" was saved first, so the entries are ordered by name, not by save time.
    QCOMPARE(withProfiles.mid(withProfiles.size() - 3),
             QStringList({"m_settings_profiles_divider", "m_settings_profiles_0", "m_settings_profiles_1"}));
    QCOMPARE(window.findChild<QAction*>("m_settings_profiles_0")->text(), QString("home"));

    // Each refused name brings its own message: a name already saved, names with path parts, and
    // an empty name.
    for (const auto& [name, text] :
         {std::pair{"work", kTxtFileAlreadyExists}, std::pair{"../up", kTxtInvalidFilename},
          std::pair{"..", kTxtInvalidFilename}, std::pair{"", kTxtSelectProfileName}})
      QCOMPARE(AnswerNameQuestion(settings, "bt_save_save_profile", name), TxtQ(text));
    QCOMPARE(MenuNames(SettingsMenu(window)), withProfiles);
    // The refused "../up" name must not have written a file one folder above the Kalvora folder.
    QVERIFY(!FileExists(fixture.Home / ".config/Quillmere/up.kvs"));

    // A profile entry loads its profile and says so.
    QString loaded;
    WhenModal([&](QWidget* box) {
      loaded = box->findChild<QLabel*>("qt_msgbox_label")->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    // Entry 1 is "work", given the name order shown above.
    window.findChild<QAction*>("m_settings_profiles_1")->trigger();
    QCOMPARE(loaded, TxtQ(kTxtLoaded));

    // After this delete the profile divider has gone from the menu, and loading then reports no
    // stored settings.
    QCOMPARE(ClickForMessage(settings, "bt_save_delete"), TxtQ(kTxtDeleted));
    QVERIFY(!MenuNames(SettingsMenu(window)).contains("m_settings_profiles_divider"));
    QCOMPARE(ClickForMessage(settings, "bt_save_load_profile"), TxtQ(kTxtNoStoredSettings));
  }

  // One switch on the language page re-captions the main window, its menus, the open settings
  // window and the list headers, with no restart.
  void LanguageSwitchReCaptionsEveryOpenWindowAtOnce() {
    TWindowFixture fixture;
    TMainWindow& window = *fixture.Window;
    TSettingsWindow* settings = OpenSettings(window, "m_settings_language");
    auto* header = window.findChild<QTableView*>("lv_files")->horizontalHeader();
    // Joins every column caption into one string, so the whole header counts as one snapshot
    // entry.
    const auto headerText = [header] {
      QStringList captions;
      for (int column = 0; column < header->count(); ++column)
        captions << header->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      return captions.join('|');
    };
    // Seven captions, taken from the main window, its menu, the settings window and the list
    // header. The snapshot is taken again after every switch.
    const auto snapshot = [&] {
      return QStringList{SettingsMenu(window)->title(),
                         window.findChild<QAction*>("m_settings_language")->text(),
                         window.findChild<QPushButton*>("bt_convert")->text(),
                         settings->windowTitle(),
                         settings->findChild<QTabWidget*>("pc")->tabText(0),
                         settings->findChild<QLabel*>("la_languagesettings")->text(),
                         headerText()};
    };
    const QStringList english = snapshot();
    QCOMPARE(english.value(0), QString("Settings"));
    // The main window title is checked only by prefix and is not part of the snapshot.
    QVERIFY(window.windowTitle().startsWith("Kalvora"));

    // The list ends on English, so the last pass must restore exactly the first snapshot.
    for (const int32_t language : {langNumDE, langNumRU, langNumZHSIMP, langNumEN}) {
      settings->findChild<QRadioButton*>(ToQString("rb_language_" + std::to_string(language)))->click();
      // Clicking a radio button changes the program's language at once, without saving.
      QCOMPARE(window.Controller().Program().Language(), language);
      const QStringList now = snapshot();
      // Entries 0 and 3 both expect kTxtSettings, and entries 1 and 5 both expect
      // kTxtLanguageSettings.
      QCOMPARE(now.value(0), TxtQ(kTxtSettings));
      QCOMPARE(now.value(1), TxtQ(kTxtLanguageSettings));
      QCOMPARE(now.value(2), TxtQ(kTxtConvert));
      QCOMPARE(now.value(3), TxtQ(kTxtSettings));
      QCOMPARE(now.value(4), TxtQ(kTxtGeneral));
      QCOMPARE(now.value(5), TxtQ(kTxtLanguageSettings));
      if (language == langNumEN) {
        QCOMPARE(now, english);
        continue;
      }
      // Every entry must differ from English, so any caption left unrefreshed fails. QVERIFY2
      // prints the offending text.
      for (int i = 0; i < now.size(); ++i) QVERIFY2(now[i] != english[i], qPrintable(now[i]));
    }
  }

  void SavedLanguageIsTheNextStartsLanguage() {
    TWindowFixture fixture;
    TSettingsWindow* settings = OpenSettings(*fixture.Window, "m_settings_language");
    // The checks below expect this button to leave lang=zhsimp in the file and Simplified Chinese
    // at the next start.
    settings->findChild<QRadioButton*>("rb_language_5")->click();
    QCOMPARE(ClickForMessage(settings, "bt_savelanguage"), TxtQ(kTxtSaved));
    // The file holds only the one key, with no line break after it.
    QCOMPARE(ReadFile(fixture.Home / ".config/Quillmere/Kalvora/lang.cfg"), std::string("lang=zhsimp"));
    // The new window gets "de" in its environment, yet the check below expects the saved language.
    TMainWindow next(TestEnvironment(fixture.Home, "de"));
    QVERIFY(next.FormCreate({}));
    QCOMPARE(next.Controller().Program().Language(), int32_t{langNumZHSIMP});
    // TxtQ is evaluated after the new window has loaded its language, so it reads that table.
    QCOMPARE(SettingsMenu(next)->title(), TxtQ(kTxtSettings));
  }

  void CorruptStartFilesNeverStopTheStart() {
    TempDir home;
    const std::string folder = home / ".config/Quillmere/Kalvora/";
    // Lengths are given explicitly so that the embedded zero bytes are written too.
    WriteFile(folder + "start.kvs", std::string("\xff\xfe[stor\0age\r\n=\x80\x81\r\n[", 20));
    WriteFile(folder + "lang.cfg", std::string("lang=\xc3\x28\0zz\r\nlang=de", 19));
    TMainWindow window(TestEnvironment(home));
    QVERIFY(window.FormCreate({}));
    QVERIFY(SettingsMenu(window) != nullptr);
    // The unreadable files give English and do not stop the start.
    QCOMPARE(window.Controller().Program().Language(), int32_t{langNumEN});
    // Second round: a long run of brackets and an empty language value.
    WriteFile(folder + "start.kvs", std::string(3000, '['));
    WriteFile(folder + "lang.cfg", "lang=");
    // With lang.cfg giving no language, the check expects the "ru" passed to the environment.
    TMainWindow again(TestEnvironment(home, "ru"));
    QVERIFY(again.FormCreate({}));
    QCOMPARE(again.Controller().Program().Language(), int32_t{langNumRU});
  }
};

}  // namespace kalvora::test

// QTEST_MAIN creates the application object the widgets need and runs every private slot.
QTEST_MAIN(kalvora::test::SettingsWindowTest)
#include "SettingsWindowTest.moc"
