// `make screenshots`: renders the windows into PNG files, one set per language, so their layout
// can be looked at without a desktop. Usage: kalvora_screenshots OUTPUT_FOLDER SAMPLES_FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "core/app/ConversionOptionTabs.h"
#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "core/common/TextRules.h"
#include "core/engine/LineBreaks.h"
#include "core/filelist/AddingDialogs.h"
#include "gui/app/ProgressDialogs.h"
#include "gui/app/QuestionDialog.h"
#include "gui/common/QtText.h"
#include "gui/filelist/ColumnChooserDialog.h"
#include "gui/filelist/FileListPopupMenu.h"
#include "gui/filelist/FileListView.h"
#include "gui/filelist/PropertiesWindow.h"
#include "gui/frame/InfoMenu.h"
#include "gui/frame/InfoWindow.h"
#include "gui/frame/SettingsWindow.h"
#include "gui/frame/SplashScreen.h"
#include "gui/search/DirSelectDialog.h"
#include "gui/search/FileFilterOptionsDialog.h"
#include "tests/gui/GuiTestSupport.h"

namespace kalvora::test {
namespace {

// Grabs the widget into a pixmap and writes it as folder/name.png; a failed write only prints the
// path to stderr, so one bad file never stops the remaining shots.
void Save(QWidget* widget, const QString& folder, const QString& name) {
  const QString path = folder + "/" + name + ".png";
  if (!widget->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Lists every entry directly inside the folder, without descending. The sort makes the row order
// and the numbered copy names the same on every run, whatever order the file system returns.
TStrArray SampleFiles(const std::string& folder) {
  TStrArray files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Three shots per language from one fresh fixture: the empty window, twenty read rows, and the
// same rows after a conversion run.
void MainWindowShots(const std::string& language, const QString& folder, const std::string& samples) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  ShowAndWait(&window);
  Save(&window, folder, QString::fromStdString(language) + "-main-empty");
  TStrArray files = SampleFiles(samples);
  // Twenty rows of several encodings: the samples, copied under further names.
  TStrArray rows;
  // Cycles through the sorted samples with i modulo their count. With 7 samples, i = 0..19 takes
  // samples 0..6, 0..6, 0..5. The file<i>- prefix keeps every copy's name distinct even when a
  // sample repeats.
  for (int i = 0; rows.size() < 20; ++i) {
    const std::string& source = files[i % files.size()];
    const std::string copy =
        fixture.Home / ("file" + std::to_string(i) + "-" + std::string(FileNameOf(source)));
    std::filesystem::copy_file(source, copy);
    rows.push_back(copy);
  }
  TFileList& list = window.Controller().FileList();
  list.AddPaths(rows, true);
  // Waits up to 5 seconds for all twenty rows to be listed and read. A timeout only warns, and the
  // shot is still taken.
  if (!QTest::qWaitFor([&] { return list.GetCount() == 20 && !list.IsReading(); }, 5000))
    qWarning("the sample rows were not read in time");
  // A short pause so the table repaints after the last read before it is grabbed.
  QTest::qWait(100);
  Save(&window, folder, QString::fromStdString(language) + "-main-files");

  // After a run with mixed statuses: line breaks to LF, one source gone, one row never reached.
  TMainController& controller = window.Controller();
  // Activates the line-break tab and sets its write value to LF as a user would, so the run has
  // something to change.
  controller.OptionTabs().SetTabActive(kTabLineBreaks, true);
  controller.OptionTabs().ChangeValueByUser(kCtlLineBreakWrite, static_cast<int32_t>(lbLF));
  // Deletes the copy behind row 3 after it was read, so the run meets a row whose source no longer
  // exists.
  std::filesystem::remove(rows[3]);
  std::unordered_set<TItemId> selected;
  // Selects rows 0 to 18 only, so row 19 is left out of the run and keeps its status.
  for (int32_t i = 0; i < 19; ++i) selected.insert(list.IdOfIndex(i));
  controller.StartRun(false, true, selected);
  // Waits up to 10 seconds for the run to end. On timeout it warns and still saves the shot.
  if (!QTest::qWaitFor([&] { return !controller.RunActive(); }, 10000))
    qWarning("the run did not end in time");
  QTest::qWait(100);
  Save(&window, folder, QString::fromStdString(language) + "-main-after-run");
}

// The right panel with the storage options: as the window opens, widened, and at its minimum
// width once with a new file and once with overwriting chosen, and the smallest window.
void StorageShots(const std::string& language, const QString& folder) {
  // Each function builds its own fixture, so the shots of one language never inherit state from an
  // earlier function.
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  ShowAndWait(&window);
  auto* panel = window.findChild<QWidget*>("pa_actions");
  const QString prefix = QString::fromStdString(language) + "-storage";
  // Only the actions panel is grabbed here, not the whole window, except for the last shot.
  Save(panel, folder, prefix);
  auto* splitter = window.findChild<QSplitter*>("splitter_files_actions");
  // Gives the right-hand side of the splitter 420 pixels and the list the rest of the window
  // width.
  splitter->setSizes({window.width() - 420, 420});
  QTest::qWait(50);
  Save(panel, folder, prefix + "-wide");
  // Asks for zero width on the right-hand side, so the panel ends at the smallest width the
  // splitter lets it keep.
  splitter->setSizes({window.width(), 0});
  QTest::qWait(50);
  Save(panel, folder, prefix + "-min");
  // Switches the storage choice to overwriting while the panel is still at its minimum width, so
  // the changed layout is shown in the tightest space.
  window.findChild<QRadioButton*>("rb_overwrite")->click();
  QTest::qWait(50);
  Save(panel, folder, prefix + "-min-overwrite");
  // The window cannot be made smaller than its minimum size, so this is the smallest layout a user
  // can reach.
  window.resize(window.minimumSize());
  QTest::qWait(50);
  Save(&window, folder, prefix + "-window-min");
}

// Grabs the next modal window once it is laid out, then closes it.
void SaveNextModal(const QString& folder, const QString& name) {
  // Registers the callback before the dialog opens. This order is required because the calls that
  // open these dialogs, such as QMessageBox::information, do not return until the dialog closes.
  // Closing it inside the callback is what lets that blocking call return.
  WhenModal([folder, name](QWidget* modal) {
    QTest::qWait(50);
    Save(modal, folder, name);
    modal->close();
  });
}

// The main window is never shown here; each dialog is grabbed on its own.
void DialogShots(const std::string& language, const QString& folder) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  const QString prefix = QString::fromStdString(language) + "-";
  // Long, deeply nested paths test how the progress dialog fits file names that do not fit its
  // width.
  const std::string source = fixture.Home / "Documents/Reports/2024/Quarterly/summary-of-the-year.txt";
  const std::string target = fixture.Home / "Documents/Reports/2024/Quarterly/summary-of-the-year-1.txt";

  auto* progress = window.findChild<TFileProcessProgressDialog*>();
  // Starts the progress display for 20 files before the current pair of names is set.
  progress->Start(20, true);
  progress->SetCurrentFiles(source, target);
  if (!QTest::qWaitForWindowExposed(progress)) qWarning("the progress dialog was not shown");
  QTest::qWait(50);
  Save(progress, folder, prefix + "progress");
  bool answered = false;
  // The callback only records that an answer came. Which answer it was is not checked.
  progress->ConfirmOverwrite(target, [&answered](bool) { answered = true; });
  QTest::qWait(100);
  Save(progress, folder, prefix + "overwrite-question");
  progress->close();  // the question closed: no overwrite
  // Closing the dialog is expected to answer the pending question. If the callback never ran, it
  // is reported but the run goes on.
  if (!answered) qWarning("the overwrite question was not answered");
  // Finish is called after the close, so the dialog is ended even though it was already hidden.
  progress->Finish();

  // The question as the Convert command asks it, 3 of 10 files selected.
  TStrArray files;
  // Ten small one-line files give the list real rows, so the convert question has a count of files
  // to name.
  for (int i = 0; i < 10; ++i) files.push_back(fixture.Home / ("f" + std::to_string(i) + ".txt"));
  for (const std::string& file : files) std::ofstream(file) << "x\n";
  window.Controller().FileList().AddPaths(files, true);
  // Tab 0 is set active before the question text is built from ConvertCommand(3), which stands for
  // 3 of the 10 files selected.
  window.Controller().OptionTabs().SetTabActive(0, true);
  SaveNextModal(folder, prefix + "convert-question");
  AskQuestion(&window, TxtQ(kTxtConfirmation), ToQString(window.Controller().ConvertCommand(3).QuestionText),
              TxtQ(kTxtAll), TxtQ(kTxtOnlySelected), TxtQ(kTxtCancel));
  // Two information boxes, each with its own SaveNextModal registered just before the blocking
  // call that shows it.
  for (const auto& [text, name] :
       {std::pair{kTxtAddFiles, "info-empty-list"}, {kTxtNoTabActive, "info-no-tab"}}) {
    SaveNextModal(folder, prefix + name);
    QMessageBox::information(&window, TxtQ(kTxtInformation), TxtQ(text));
  }
}

// The right panel with the option tabs closed, then both open and active, at the narrowest width
// the splitter allows, and in a small window where the column has to scroll.
void OptionTabsShots(const std::string& language, const QString& folder) {
  // Starts with both option tabs closed, as a fresh fixture shows them.
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  ShowAndWait(&window);
  auto* panel = window.findChild<QWidget*>("pa_actions");
  auto* splitter = window.findChild<QSplitter*>("splitter_files_actions");
  const QString prefix = QString::fromStdString(language) + "-options-";
  Save(panel, folder, prefix + "closed");
  TSettingsContainer& tabs = window.Controller().OptionTabs();
  // Switches both tabs on through the user path, which both opens and activates them, unlike only
  // opening them.
  for (int32_t tab : {kTabLineBreaks, kTabEncoding}) tabs.SwitchTabByUser(tab, true);
  splitter->setSizes({window.width(), 0});
  QTest::qWait(50);
  Save(panel, folder, prefix + "open");
  // At 640 by 420 the panel's content no longer fits its height, so the narrowest panel is shown
  // with a scrolling column.
  window.resize(640, 420);
  splitter->setSizes({window.width(), 0});
  QTest::qWait(50);
  Save(panel, folder, prefix + "open-small");
}

// The main window with 2,000 rows of several types, sorted by size with one header click.
void LongListShots(const std::string& language, const QString& folder) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  TStrArray rows;
  // Names run report-1000 to report-2999, and the extension cycles through the five types with i
  // modulo 5.
  const char* extensions[] = {".txt", ".csv", ".html", ".xml", ".md"};
  for (int i = 0; i < 2000; ++i) {
    rows.push_back(fixture.Home / ("report-" + std::to_string(1000 + i) + extensions[i % 5]));
    // Sizes are i*37 modulo 5000 bytes: i = 2 gives 74 and i = 136 gives 5032 - 5000 = 32. This
    // leaves the sizes out of order, so sorting by size visibly reorders the rows.
    std::ofstream(rows.back()) << std::string(static_cast<size_t>(i * 37 % 5000), 'x');
  }
  TFileList& list = window.Controller().FileList();
  // Rows are added before the window is shown, unlike MainWindowShots, so the list fills while the
  // window opens.
  list.AddPaths(rows, true);
  ShowAndWait(&window);
  // 2,000 rows get a longer timeout of 20 seconds.
  if (!QTest::qWaitFor([&] { return list.GetCount() == 2000 && !list.IsReading(); }, 20000))
    qWarning("the long list was not read in time");
  auto* header = window.findChild<QTableView*>("lv_files")->horizontalHeader();
  // Walks the visible header sections and clicks each one whose column type is size. With one size
  // column this is a single click, which sorts it once.
  for (int column = 0; column < header->count(); ++column) {
    if (list.Columns().VisibleColumn(column).ColumnType != flvColSize) continue;
    // The middle of the section in viewport coordinates, halfway down the header's height.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  QTest::qWait(100);
  Save(&window, folder, QString::fromStdString(language) + "-main-long-list-sorted");
}

// Paints an open menu into the picture of its window, where it stands on the screen.
void PaintOver(QPixmap& picture, QWidget* window, QWidget* menu) {
  // An open menu is its own top-level window, so grabbing the main window does not capture it. The
  // menu's grab is painted at its screen position minus the window's screen origin.
  QPainter painter(&picture);
  painter.drawPixmap(menu->pos() - window->mapToGlobal(QPoint(0, 0)), menu->grab());
}

// The list's popup menu over rows of mixed statuses, with the status submenu open; the column
// chooser (also at its smallest) and the properties window of a read row.
void FileListPopupShots(const std::string& language, const QString& folder, const std::string& samples) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  const QString prefix = QString::fromStdString(language) + "-";
  TFileList& list = window.Controller().FileList();
  list.AddPaths(SampleFiles(samples), true);
  ShowAndWait(&window);
  if (!QTest::qWaitFor([&] { return list.GetCount() > 5 && !list.IsReading(); }, 5000))
    qWarning("the sample rows were not read in time");
  // Gives row i the status at index i modulo 7 of the pattern. Row 3 gets 9, and row 7 starts the
  // pattern again with 1.
  for (int32_t i = 0; i < list.GetCount(); ++i) list.SetStatus(i, std::array{1, 2, 1, 9, 4, 1, 7}[i % 7]);
  auto* view = window.findChild<TFileListView*>("lv_files");
  // Selects row 1, then Shift+Down extends the selection to rows 1 and 2.
  view->selectRow(1);
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::qWait(50);
  QMenu& menu = view->PreparePopupMenu();
  // The menu opens at the centre of row 2, column 1, which lies inside the selection.
  const QRect rows = view->visualRect(view->model()->index(2, 1));
  menu.popup(view->viewport()->mapToGlobal(rows.center()));
  QTest::qWait(50);
  // Highlights the action named pm_6 and opens its submenu at the item's top-right corner, as a
  // hover would.
  QAction* status = menu.findChild<QAction*>("pm_6");
  menu.setActiveAction(status);
  QMenu* submenu = status->menu();
  submenu->popup(menu.mapToGlobal(menu.actionGeometry(status).topRight()));
  QTest::qWait(100);
  // Grabs the window once, then paints the menu and then the submenu over it, so the submenu ends
  // up on top.
  QPixmap picture = window.grab();
  PaintOver(picture, &window, &menu);
  PaintOver(picture, &window, submenu);
  picture.save(folder + "/" + prefix + "popup-menu.png");
  submenu->close();
  menu.close();

  // The callback shoots the column chooser as opened, then again after shrinking it to its minimum
  // size, and only then closes it.
  WhenModal([folder, prefix](QWidget* modal) {
    QTest::qWait(50);
    Save(modal, folder, prefix + "column-chooser");
    modal->resize(modal->minimumSize());
    QTest::qWait(50);
    Save(modal, folder, prefix + "column-chooser-min");
    modal->close();
  });
  ShowColumnChooser(list, &window);

  // Opens the properties of row 1, one of the rows read earlier.
  ShowPropertiesWindow(list, 1, &window);
  auto* properties = window.findChild<TPropertiesWindow*>();
  if (!QTest::qWaitForWindowExposed(properties)) qWarning("the properties window was not shown");
  // Waits, with the default 5-second timeout of qWaitFor, until the ownership field holds text, so
  // the shot does not show it empty.
  if (!QTest::qWaitFor([&] { return !properties->findChild<QLineEdit*>("ownership")->text().isEmpty(); }))
    qWarning("the owner was not read in time");
  Save(properties, folder, prefix + "properties");
  properties->close();
}

// Every page of the settings window (the text-files page switched on for it) and the Settings
// menu opened, with two profiles stored.
void SettingsShots(const std::string& language, const QString& folder) {
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  TVexProgObj& program = window.Controller().Program();
  // Saves two profiles before the window is shown, so the Settings menu has stored profiles to
  // list. The results of the saves are ignored.
  for (const char* profile : {"home", "work"}) (void)program.Settings().SaveProfile(profile);
  ShowAndWait(&window);
  const QString prefix = QString::fromStdString(language) + "-settings-";
  auto* menu = window.menuBar()->findChild<QMenu*>("m_settings");
  // Opens the menu 40 pixels to the right of the window's top-left corner, mapped to screen
  // coordinates.
  menu->popup(window.mapToGlobal(QPoint(40, 0)));
  if (!QTest::qWaitForWindowExposed(menu)) qWarning("the Settings menu was not shown");
  QTest::qWait(50);
  Save(menu, folder, prefix + "menu");
  menu->close();
  // Set before the pages are shown, so that the text-files page appears in the settings window.
  program.SettingsTabs().CodePage = true;
  for (const auto& [page, name] : {std::pair{0, "general"},
                                   {kSettingsPageTextFiles, "textfiles"},
                                   {kSettingsPageSystemIntegration, "system"},
                                   {kSettingsPageLanguage, "language"},
                                   {kSettingsPageSave, "save"}}) {
    // Each page is requested through ShowSettingsWindow, and findChild then picks up the settings
    // window under the main window.
    window.ShowSettingsWindow(page);
    auto* settings = window.findChild<TSettingsWindow*>();
    if (!QTest::qWaitForWindowExposed(settings)) qWarning("the settings window was not shown");
    QTest::qWait(50);
    Save(settings, folder, prefix + name);
  }
  // The smallest the window may be made.
  auto* settings = window.findChild<TSettingsWindow*>();
  // Shrinks the window found after the loop, which was last shown with the save page.
  settings->resize(settings->minimumSize());
  QTest::qWait(50);
  Save(settings, folder, prefix + "save-small");
}

// The main window after a switch on the language page to each language, without a restart.
void LanguageSwitchShots(const QString& folder) {
  // Starts in English and switches languages in place through the language page, with no new
  // fixture per language.
  TWindowFixture fixture("en");
  TMainWindow& window = *fixture.Window;
  ShowAndWait(&window);
  window.ShowSettingsWindow(kSettingsPageLanguage);
  auto* settings = window.findChild<TSettingsWindow*>();
  for (const int32_t language : LanguageNumbersInListOrder(kProductLanguages)) {
    // Each language has a radio button named rb_language_<number>. Clicking it switches the
    // running program, and the file is named after the language's lower-case code.
    settings->findChild<QRadioButton*>(ToQString("rb_language_" + std::to_string(language)))->click();
    QTest::qWait(50);
    Save(&window, folder, "switched-to-" + ToQString(LanguageInfo(language).LowerCode) + "-main");
  }
}

// The folder search dialog collapsed and widened (with the hint of an expression taken as text),
// and both pages of the filter options dialog, over a home with a few folders.
void AddingDialogShots(const std::string& language, const QString& folder) {
  TWindowFixture fixture(language);
  const QString prefix = QString::fromStdString(language) + "-";
  // Saves HOME and points it at the fixture home, so the folder tree shows the folders created
  // below. It is restored after both dialogs.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(fixture.Home.Path()));  // the tree's home and user folders
  for (const char* name : {"Desktop", "Documents/Letters", "Documents/Reports/2024", "Music", "Projects"})
    std::filesystem::create_directories(fixture.Home / name);
  TFileList& list = fixture.Window->Controller().FileList();
  // The folder dialog takes its values from the list, so it starts in Documents/Reports.
  list.LastFolder = fixture.Home / "Documents/Reports";
  {
    // Each dialog lives in its own block and is destroyed before the next one is built.
    TDirSelectDialog dialog(SearchFolderDialogValues(list), true);
    dialog.StrCaption = TxtQ(SearchFolderDialogCaption(list));
    dialog.SetCaptions();
    ShowAndWait(&dialog);
    QTest::qWait(50);
    Save(&dialog, folder, prefix + "folder-dialog");
    // The Filter... button widens the dialog with the filter fields.
    ClickButton(&dialog, TxtQ(kTxtFilter) + "...");
    // The bracket is left unclosed, so with regex checked the expression does not parse and the
    // dialog shows its hint.
    dialog.findChild<QLineEdit*>("ed_filtername")->setText("report[0-9");
    dialog.findChild<QCheckBox*>("cb_regex")->setChecked(true);
    QTest::qWait(50);
    Save(&dialog, folder, prefix + "folder-dialog-filter");
  }
  {
    // The extension lists are set before the dialog's values are read from the list, so the filter
    // dialog opens with them filled in.
    list.FileExtensionFilter().SetLists("txt, csv", "");
    TFileFilterOptionsDialog dialog(FilterDialogValues(list));
    ShowAndWait(&dialog);
    QTest::qWait(50);
    Save(&dialog, folder, prefix + "filter-dialog");
    // Tab index 1 is the dialog's second page.
    dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
    QTest::qWait(50);
    Save(&dialog, folder, prefix + "filter-dialog-settings");
  }
  qputenv("HOME", home);
}
// The Info menu open over the window, two pages of the information window and the splash window.
void InfoShots(const std::string& language, const QString& folder) {
  // The prefix here has no trailing dash; each name below supplies it.
  const QString prefix = QString::fromStdString(language);
  TWindowFixture fixture(language);
  TMainWindow& window = *fixture.Window;
  ShowAndWait(&window);
  // The menu bar's last action is taken as the Info menu, and its popup is placed under that
  // title.
  QMenu* menu = window.menuBar()->actions().back()->menu();
  const QRect item = window.menuBar()->actionGeometry(window.menuBar()->actions().back());
  menu->popup(window.menuBar()->mapToGlobal(item.bottomLeft()));
  QTest::qWait(100);
  QPixmap shot = window.grab();
  {
    QPainter painter(&shot);
    // The menu is drawn where it opens under its title; the offscreen screen may have moved it.
    painter.drawPixmap(window.menuBar()->mapTo(&window, item.bottomLeft()), menu->grab());
  }
  shot.save(folder + "/" + prefix + "-info-menu.png");
  // Hides the menu before the pages are shown.
  menu->hide();

  // Each page is shown in the same information window, which is grabbed once per page.
  for (const int page : {0, 5}) {
    window.InfoMenu()->ShowPage(page);
    TInfoWindow* info = window.InfoMenu()->Window();
    ShowAndWait(info);
    QTest::qWait(50);
    Save(info, folder, prefix + "-info-page" + QString::number(page));
  }
  window.InfoMenu()->Window()->close();

  // Shows the splash for the program's current language, then closes it right after the shot.
  TSplashScreen* splash = TSplashScreen::ShowSplashScreen(window.Controller().Program().Language(), 60000);
  ShowAndWait(splash);
  Save(splash, folder, prefix + "-splash");
  splash->close();
}

}  // namespace
}  // namespace kalvora::test

int main(int argc, char** argv) {
  // The application object must exist before any widget is built.
  QApplication app(argc, argv);
  // Exits with code 2 and a usage line when the two folders are not both given.
  if (argc != 3) {
    std::fputs("usage: kalvora_screenshots OUTPUT_FOLDER SAMPLES_FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // Creates the output folder and any missing parents. An existing folder is left as it is.
  QDir().mkpath(folder);
  // Languages are covered per function: storage in seven, the long list in two, and most others in
  // four. The samples folder in argv[2] is passed on as a std::string.
  for (const char* language : {"en", "de", "ru", "zh"})
    kalvora::test::MainWindowShots(language, folder, argv[2]);
  for (const char* language : {"en", "de", "es", "fr", "pl", "ru", "zh"})
    kalvora::test::StorageShots(language, folder);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::DialogShots(language, folder);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::OptionTabsShots(language, folder);
  for (const char* language : {"en", "zh"}) kalvora::test::LongListShots(language, folder);
  for (const char* language : {"en", "de", "ru", "zh"})
    kalvora::test::FileListPopupShots(language, folder, argv[2]);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::SettingsShots(language, folder);
  kalvora::test::LanguageSwitchShots(folder);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::AddingDialogShots(language, folder);
  for (const char* language : {"en", "de", "ru", "zh"}) kalvora::test::InfoShots(language, folder);
  return 0;
}
