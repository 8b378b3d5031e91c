/*
 * Builds the main window and ties it to the main controller. A horizontal splitter holds the file
 * list with its buttons on one side, and the option tabs, storage options and Convert button on
 * the other. Widgets and menu entries start without text: SetCaptions fills every text at start
 * and again after each language change. The constructor builds the panels before the menu, because
 * the menu connects the buttons; ConnectModels comes last. FormCreate must run afterwards to start
 * the controller and add the settings menu, info menu and tray icon. Buttons reach menu actions by
 * object name through findChild, so those names must stay unique.
 */
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/ProductSetUp.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/frame/SettingsMenu.h"
#include "gui/app/ProgressDialogs.h"
#include "gui/app/QuestionDialog.h"
#include "gui/common/BoldLabel.h"
#include "gui/common/QtText.h"
#include "gui/filelist/AddingDialogs.h"
#include "gui/filelist/ColumnChooserDialog.h"
#include "gui/filelist/DroppedPaths.h"
#include "gui/filelist/FileListDialogs.h"
#include "gui/filelist/FileListTableModel.h"
#include "gui/filelist/FileListView.h"
#include "gui/frame/InfoMenu.h"
#include "gui/frame/QtTranslations.h"
#include "gui/frame/SettingsMenu.h"
#include "gui/frame/SettingsWindow.h"
#include "gui/frame/TrayIcon.h"
#include "gui/options/SettingsContainerView.h"
#include "gui/output/SaveSettingsContainerView.h"

namespace kalvora {
namespace {

// Every button in the file panel gets at least this width.
constexpr int kButtonMinWidth = 100;
// Size the window opens at until stored bounds or a maximized state replace it.
constexpr QSize kDesignSize(1212, 674);
constexpr QSize kMinimumSize(900, 300);

// Adds three dots to the translated text; it is used only for entries that open a dialog.
QString Ellipsis(int textNumber) {
  return TxtQ(textNumber) + "...";
}

}  // namespace

// controller_ takes dispatcher_, which the header declares earlier so it is built first.
// ConnectModels needs listModel_, listView_ and splitter_, so it runs after both panels exist.
TMainWindow::TMainWindow(TEnvironment environment, QWidget* parent)
    : QMainWindow(parent), controller_(dispatcher_, std::move(environment)) {
  setObjectName("prog");
  setAcceptDrops(true);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("splitter_files_actions");
  splitter_->setHandleWidth(5);
  // Neither panel can be dragged down to zero width.
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(BuildFilesPanel());
  splitter_->addWidget(BuildActionsPanel());
  // When the window grows, the file panel takes the extra width and the actions panel keeps its
  // own.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  setCentralWidget(splitter_);
  BuildMenu();
  setMinimumSize(kMinimumSize);
  resize(kDesignSize);
  progress_ = std::make_unique<TFileProcessProgressDialog>(this);
  // The Cancel button of the run's progress dialog stops the controller's run.
  progress_->OnCancel = [this] { controller_.CancelRun(); };
  // The controller keeps a plain pointer into progress_; the destructor clears it.
  controller_.Progress = progress_.get();
  ConnectModels();
}

TMainWindow::~TMainWindow() {
  // The list view must not ask a list that is going away, nor the settings window its settings.
  listView_->setModel(nullptr);
  delete settingsWindow_;
  // Afterwards the controller holds no pointer to the dialog that progress_ is about to destroy.
  controller_.Progress = nullptr;
}

// The list view takes all the spare height; the button row sits below it, with the donate label
// pushed to the right.
QWidget* TMainWindow::BuildFilesPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("pa_files");
  panel->setMinimumWidth(kFilesPanelMinWidth);
  auto* layout = new QVBoxLayout(panel);
  filesHeading_ = BoldLabel(panel);
  filesHeading_->setObjectName("la_files");
  layout->addWidget(filesHeading_);

  // The model is parented to the window, not to the panel, and wraps the controller's own file
  // list.
  listModel_ = new TFileListTableModel(controller_.FileList(), this);
  auto* view = new TFileListView(*listModel_, controller_.ListViewOptions(), panel);
  // A drop on the list adds paths the same way a drop on the window does (see dropEvent).
  view->OnPathsDropped = [this](const TStrArray& paths) { controller_.FileList().AddPaths(paths, true); };
  listView_ = view;
  listView_->setObjectName("lv_files");
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listView_->setShowGrid(false);
  listView_->setWordWrap(false);
  listView_->verticalHeader()->hide();
  // Row height is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
  listView_->verticalHeader()->setDefaultSectionSize(listView_->fontMetrics().height() + 6);
  listView_->horizontalHeader()->setHighlightSections(false);
  layout->addWidget(listView_, 1);

  auto* buttons = new QHBoxLayout;
  const auto addButton = [&](const char* name) {
    auto* button = new QPushButton(panel);
    button->setObjectName(name);
    button->setMinimumWidth(kButtonMinWidth);
    buttons->addWidget(button);
    return button;
  };
  addFilesButton_ = addButton("bt_addfiles");
  searchFolderButton_ = addButton("bt_searchdir");
  removeAllButton_ = addButton("bt_removeall");
  donateLabel_ = new QLabel(panel);
  donateLabel_->setObjectName("la_donate");
  donateLabel_->setOpenExternalLinks(true);
  // The stretch of 1 gives the label all the space the buttons leave.
  buttons->addWidget(donateLabel_, 1, Qt::AlignRight | Qt::AlignVCenter);
  layout->addLayout(buttons);
  return panel;
}

QWidget* TMainWindow::BuildActionsPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("pa_actions");
  panel->setMinimumWidth(kActionsPanelMinWidth);
  auto* layout = new QVBoxLayout(panel);
  changesHeading_ = BoldLabel(panel);
  changesHeading_->setObjectName("la_changes");
  layout->addWidget(changesHeading_);
  // The option tabs take all the spare height of the panel.
  optionTabs_ = new TSettingsContainerView(controller_.OptionTabs(), panel);
  layout->addWidget(optionTabs_, 1);
  storageHeading_ = BoldLabel(panel);
  storageHeading_->setObjectName("la_storage");
  layout->addWidget(storageHeading_);
  storage_ = new TSaveSettingsContainerView(controller_.Storage(), panel);
  // A low window scrolls the storage options instead of squeezing their rows into each other.
  auto* storageScroll = new QScrollArea(panel);
  storageScroll->setObjectName("sb_storage");
  storageScroll->setFrameShape(QFrame::NoFrame);
  storageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The storage widget follows the area's width, and with no horizontal bar it never scrolls
  // sideways.
  storageScroll->setWidgetResizable(true);
  storageScroll->setWidget(storage_);
  layout->addWidget(storageScroll);
  convertButton_ = new QPushButton(panel);
  convertButton_->setObjectName("bt_convert");
  convertButton_->setDefault(true);
  layout->addWidget(convertButton_);
  return panel;
}

void TMainWindow::BuildMenu() {
  // The File menu gets its title later in SetCaptions, which finds it as the first action of the
  // menu bar.
  QMenu* file = menuBar()->addMenu(QString());
  file->setObjectName("m_file");
  // The object name given here is how SetCaptions and the button connections below find each
  // action.
  const auto item = [&](const char* name, const std::function<void()>& action) {
    QAction* entry = file->addAction(QString());
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, action);
    return entry;
  };
  TFileList& list = controller_.FileList();
  item("m_rename", [this] { Convert(); });
  file->addSeparator();
  item("m_addfiles", [this, &list] { ShowAddFilesDialog(this, list); });
  item("m_searchdir", [this, &list] { ShowSearchFolderDialog(this, list); });
  file->addSeparator();
  // Both removals receive the selected view rows sorted ascending.
  item("m_removeselected", [this, &list] { list.RemoveSelected(SelectedRows()); });
  item("m_removenotselected", [this, &list] { list.RemoveNotSelected(SelectedRows()); });
  item("m_removeall", [&list] { list.RemoveAll(); });
  file->addSeparator();
  item("m_exportfilelist", [this, &list] { ShowExportDialog(list, this); });
  item("m_importfilelist", [this, &list] { ShowImportDialog(list, this); });
  file->addSeparator();
  // Exit goes through close(), and therefore through closeEvent and its checks.
  QAction* exit = item("m_exit", [this] { close(); });
  exit->setShortcut(QKeySequence::Quit);

  // findChild searches the window recursively, so it reaches actions held by the menu.
  connect(addFilesButton_, &QPushButton::clicked, findChild<QAction*>("m_addfiles"), &QAction::trigger);
  connect(searchFolderButton_, &QPushButton::clicked, findChild<QAction*>("m_searchdir"), &QAction::trigger);
  connect(removeAllButton_, &QPushButton::clicked, findChild<QAction*>("m_removeall"), &QAction::trigger);
  connect(convertButton_, &QPushButton::clicked, this, &TMainWindow::Convert);
}

void TMainWindow::ConnectModels() {
  TFileList& list = controller_.FileList();
  // Column widths live in the list (they are stored with its settings): the header follows it and
  // a width the user drags goes back to it.
  connect(listModel_, &QAbstractItemModel::modelReset, this, &TMainWindow::ApplyColumnWidths);
  // ApplyColumnWidths sets widths itself, and each of those changes emits sectionResized. The flag
  // keeps them from being written back into the list; only widths the user drags are stored.
  connect(listView_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) {
            if (!applyingWidths_) controller_.FileList().SetVisibleColumnWidth(column, width);
          });
  // The collision check waits while a search adds rows; the end of adding renews it.
  list.OnAddingDone = [this](auto&&...) {
    RefreshFileCount();
    controller_.TargetCollisions().Renew();
  };
  list.OnDeletionDone = [this](auto&&...) { RefreshFileCount(); };
  // The dialog is parented to the window, so the pointer that the list callbacks capture lives as
  // long as the window.
  auto* search = new TFileSearchProgressDialog(this);
  list.OnFolderSearchStart = [this, search](const TFolderSearchProgress& progress) {
    search->Start(progress, controller_.ListViewOptions().ShowFileSearchProgressDialog);
  };
  list.OnFolderSearchProgress = [search](const TFolderSearchProgress& progress, bool& cancel) {
    search->Update(progress);
    // The cancel flag is read from the dialog at each progress report, so the search stops at the
    // first report after Cancel.
    cancel = search->Canceled();
  };
  list.OnFolderSearchEnd = [search] { search->Finish(); };
  // The target-path column follows the storage options and the rows (their numbers, their
  // collisions); the collision check reports in its own time.
  TTargetCollisionWatch& collisions = controller_.TargetCollisions();
  // A finished check only repaints, so the target column shows the new collisions.
  collisions.OnResult = [this] { listView_->viewport()->update(); };
  controller_.Storage().OnChange = [this, &collisions](TSaveSettingsContainer&) {
    collisions.Renew();
    listView_->viewport()->update();
  };
  // Every structural change of the model starts a new collision check.
  const auto renew = [&collisions] { collisions.Renew(); };
  connect(listModel_, &QAbstractItemModel::modelReset, this, renew);
  connect(listModel_, &QAbstractItemModel::rowsInserted, this, renew);
  connect(listModel_, &QAbstractItemModel::rowsRemoved, this, renew);
  connect(listModel_, &QAbstractItemModel::rowsMoved, this, renew);
  connect(listModel_, &QAbstractItemModel::layoutChanged, this, renew);
  TVexProgObj& program = controller_.Program();
  program.OnLanguageChange = [this](int32_t) { SetCaptions(); };
  program.OnProfilesChange = [this] {
    if (settingsMenu_ != nullptr) settingsMenu_->BuildProfiles();
  };
  controller_.OnConfigureColumns = [this] {
    if (settingsWindow_ != nullptr && settingsWindow_->OnConfigureColumns)
      settingsWindow_->OnConfigureColumns(settingsWindow_);
  };
  program.GetWindowPlacement = [this] {
    // When maximized, normalGeometry() gives the bounds to restore to, so the stored size is never
    // the maximized one.
    const QRect bounds = isMaximized() ? normalGeometry() : geometry();
    return TWindowPlacement{bounds.top(),    bounds.left(), bounds.width(),
                            bounds.height(), isMaximized(), placed_};
  };
  program.SetWindowPlacement = [this](const TWindowPlacement& placement) {
    // A maximized placement sets only the state; bounds and placed_ stay as they were, and
    // showEvent does not centre a maximized window.
    if (placement.Maximized) {
      setWindowState(windowState() | Qt::WindowMaximized);
      return;
    }
    // Stored bounds are the user's: the window opens there instead of centred.
    placed_ = placement.AsDesigned;
    // placed_ travels as the last field of the placement. showEvent centres the window only while
    // placed_ is false.
    setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
  };
  program.GetScreenSize = [this] {
    // Without a screen the size is reported as 0 by 0.
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    return TScreenSize{available.width(), available.height()};
  };
  controller_.Program().OnWindowSizeSave = [this](std::string_view section, TConfigSaver& settings) {
    // Stores only the width of the left pane; value(0) gives 0 if the splitter has no sizes.
    settings.WriteInteger(section, kSplitterKey, splitter_->sizes().value(0));
  };
  controller_.Program().OnWindowSizeLoad = [this](std::string_view section, const TConfigSaver& settings) {
    int32_t stored = 0;
    if (!settings.TryReadInteger(section, kSplitterKey, stored)) return;
    const int left = FitSplitterPosition(stored, width());
    // The right pane gets what remains after the left pane and the handle, never less than 0. For
    // example, a width of 1212, a left pane of 700 and a 5-pixel handle leave 507.
    splitter_->setSizes({left, std::max(0, width() - left - splitter_->handleWidth())});
  };
}

// The controller decides whether the program goes on interactively. The settings menu, info menu
// and tray icon are added only then, while SetCaptions runs either way.
bool TMainWindow::FormCreate(const TStrArray& arguments) {
  const bool goesOn = controller_.FormCreate(arguments);
  TVexProgObj& program = controller_.Program();
  if (goesOn && program.MenuSettings) {
    settingsMenu_ = new TSettingsMenu(program, *menuBar(), *this);
    settingsMenu_->OnOpenPage = [this](int32_t page) { ShowSettingsWindow(page); };
    settingsMenu_->Build();
    settingsMenu_->BuildProfiles();
  }
  if (goesOn) {
    BuildInfoMenu();
    // The tray icon is told whether the system has a tray at all.
    tray_ = new TTrayIcon(*this, program, QSystemTrayIcon::isSystemTrayAvailable());
  }
  SetCaptions();
  return goesOn;
}

void TMainWindow::ShowSettingsWindow(int32_t page) {
  // The window is built on first use. Being a QPointer, settingsWindow_ becomes null if that
  // window is destroyed, and the next call builds a new one.
  if (settingsWindow_ == nullptr) {
    settingsWindow_ = new TSettingsWindow(controller_.Program(), this);
    settingsWindow_->OnConfigureColumns = [this](QWidget* parent) {
      ShowColumnChooser(controller_.FileList(), parent);
    };
  }
  settingsWindow_->ShowPage(page);
  settingsWindow_->show();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
}

void TMainWindow::BuildInfoMenu() {
  // Without this guard a second call would add a second info menu.
  if (!controller_.Program().MenuInfo || infoMenu_ != nullptr) return;
  infoMenu_ = new TInfoMenu(*menuBar(), controller_.Program(), *this);
}

void TMainWindow::BringToFront() {
  // Without a tray icon this does nothing.
  if (tray_ != nullptr) tray_->Restore();
}

bool TMainWindow::StartsInTray() const {
  return tray_ != nullptr && tray_->KeepsWindowHidden();
}

void TMainWindow::SetCaptions() {
  const auto caption = [this](const char* name, const QString& text) {
    if (QAction* action = findChild<QAction*>(name)) action->setText(text);
  };
  // The File menu is the first menu added to the bar, so it sits at position 0.
  menuBar()->actions().value(0)->setText(TxtQ(kTxtFile));
  caption("m_rename", TxtQ(kTxtConvert));
  caption("m_addfiles", Ellipsis(kTxtAddFilesMenu));
  caption("m_searchdir", Ellipsis(kTxtAddFilesFromFolder));
  caption("m_removeselected", TxtQ(kTxtRemoveSelected));
  caption("m_removenotselected", TxtQ(kTxtRemoveNotSelected));
  caption("m_removeall", TxtQ(kTxtRemoveAll));
  caption("m_exportfilelist", Ellipsis(kTxtExportFileList));
  caption("m_importfilelist", Ellipsis(kTxtImportFileList));
  caption("m_exit", TxtQ(kTxtExit));
  addFilesButton_->setText(Ellipsis(kTxtAddFilesMenu));
  searchFolderButton_->setText(Ellipsis(kTxtAddFilesFromFolder));
  removeAllButton_->setText(TxtQ(kTxtRemoveAll));
  convertButton_->setText(TxtQ(kTxtConvert));
  changesHeading_->setText(TxtQ(kTxtChanges));
  storageHeading_->setText(TxtQ(kTxtStorageOptions));
  const TVexProgObj& program = controller_.Program();
  setWindowTitle(ToQString(MainWindowCaption(program.ProgName(), program.ProgNameDE, program.Language())));
  // Qt's own dialog texts follow the program's language.
  InstallQtTranslations(program.Language());
  if (settingsMenu_ != nullptr) settingsMenu_->SetCaptions();
  if (infoMenu_ != nullptr) infoMenu_->SetCaptions();
  if (tray_ != nullptr) tray_->SetCaptions();
  SetFileListPathCaptions(controller_.FileList());
  RefreshFileCount();
}

void TMainWindow::ApplyColumnWidths() {
  applyingWidths_ = true;
  const TFileListColumns& columns = controller_.FileList().Columns();
  // Index i here is the i-th visible column, which is the view's column i.
  for (int column = 0; column < static_cast<int>(columns.VisibleList().size()); ++column)
    listView_->setColumnWidth(column, columns.VisibleColumn(column).Width);
  applyingWidths_ = false;
}

void TMainWindow::RefreshFileCount() {
  filesHeading_->setText(ToQString(controller_.FileCountCaption()));
}

TIntArray TMainWindow::SelectedRows() const {
  TIntArray rows;
  // These are view rows; sorting puts them in ascending order whatever order the user selected
  // them in.
  for (const QModelIndex& index : listView_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::unordered_set<TItemId> TMainWindow::SelectedItems() const {
  // FileList() has only a non-const accessor, hence the const_cast. The set drops order and
  // duplicates.
  const TFileList& list = const_cast<TMainController&>(controller_).FileList();
  std::unordered_set<TItemId> items;
  for (const int32_t row : SelectedRows()) items.insert(list.IdOfIndex(list.ItemIndexOfRow(row)));
  return items;
}

void TMainWindow::Convert() {
  // A second Convert while a run is active is ignored.
  if (controller_.RunActive()) return;
  const std::unordered_set<TItemId> selected = SelectedItems();
  // The controller chooses from the number of selected items whether to inform, run everything, or
  // ask.
  const TConvertCommand command = controller_.ConvertCommand(static_cast<int32_t>(selected.size()));
  switch (command.Action) {
    case caShowMessage:
      QMessageBox::information(this, TxtQ(kTxtInformation), TxtQ(command.MessageText));
      return;
    case caRunAll:
      controller_.StartRun(true, false);
      return;
    case caAsk:
      // The three buttons All, Only selected and Cancel come back as Yes, No and Cancel. No runs
      // with the selected item ids and true as the second flag.
      switch (AskQuestion(this, TxtQ(kTxtConfirmation), ToQString(command.QuestionText), TxtQ(kTxtAll),
                          TxtQ(kTxtOnlySelected), TxtQ(kTxtCancel))) {
        case TQuestionAnswer::Yes:
          controller_.StartRun(true, false);
          return;
        case TQuestionAnswer::No:
          controller_.StartRun(true, true, selected);
          return;
        case TQuestionAnswer::Cancel:
          return;
      }
  }
}

void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Placement and focus happen on the first show only; later shows, such as those from the tray,
  // keep the window where it is.
  if (shownOnce_) return;
  shownOnce_ = true;
  const QScreen* screen = this->screen();
  if (!placed_ && !isMaximized() && screen != nullptr)
    move(screen->availableGeometry().center() - rect().center());
  convertButton_->setFocus();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (controller_.RunActive()) {
    // The run stops after its current file and the window closes once it has stored its work.
    controller_.CancelRun();
    event->ignore();
    // The close is retried every 50 ms until no run is active.
    QTimer::singleShot(50, this, &QWidget::close);
    return;
  }
  const TSettingsResult saved = controller_.Program().Settings().AutoSaveOnClose();
  // A Text of 0 means there is nothing to report.
  if (saved.Message.Text != 0) {
    // The window still closes: the message says the start settings were not stored.
    const auto icon = saved.Message.IsError ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox(icon, TxtQ(saved.Message.Caption), TxtQ(saved.Message.Text), QMessageBox::Ok, this).exec();
  }
  event->accept();
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is accepted while dragging; dropEvent keeps only local paths and rejects the drop when
  // none remain.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event) {
  const TStrArray paths = LocalPathsOf(*event->mimeData());
  if (paths.empty()) return;
  controller_.FileList().AddPaths(paths, true);
  event->acceptProposedAction();
}

}  // namespace kalvora
