// The main window: the file list on the left, the option tabs and storage options on the right,
// the File menu, drops from a file manager. Every decision is the main controller's; the window
// shows its models and forwards what the user does.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <unordered_set>

#include "core/app/MainController.h"
#include "gui/common/QtUiDispatcher.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QWidget;

namespace kalvora {

class TFileListTableModel;
class TFileProcessProgressDialog;
class TInfoMenu;
class TTrayIcon;
class TSaveSettingsContainerView;
class TSettingsContainerView;
class TSettingsMenu;
class TSettingsWindow;

class TMainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainWindow(TEnvironment environment = {}, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // Builds the models and starts the program with the arguments 1..n of the process.
  bool FormCreate(const TStrArray& arguments);
  [[nodiscard]] TMainController& Controller() { return controller_; }
  // Every caption again in the loaded language.
  void SetCaptions();
  // The Convert command (button and menu item).
  void Convert();
  // Opens the settings window at the page, or brings the open one forward there.
  void ShowSettingsWindow(int32_t page);
  // The window out of the tray or from behind others, as "Open" of the tray icon does.
  void BringToFront();
  // Started into the tray: the window is not shown at start.
  [[nodiscard]] bool StartsInTray() const;
  [[nodiscard]] TInfoMenu* InfoMenu() const { return infoMenu_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* BuildFilesPanel();
  QWidget* BuildActionsPanel();
  void BuildMenu();
  void BuildInfoMenu();
  void ConnectModels();
  void RefreshFileCount();
  void ApplyColumnWidths();
  [[nodiscard]] std::unordered_set<TItemId> SelectedItems() const;
  [[nodiscard]] TIntArray SelectedRows() const;

  // Queued calls of the workers land on this object, so it goes first and goes last.
  QObject dispatchContext_;
  TQtUiDispatcher dispatcher_{dispatchContext_};
  TMainController controller_;

  TFileListTableModel* listModel_ = nullptr;
  QLabel* filesHeading_ = nullptr;
  QTableView* listView_ = nullptr;
  QPushButton* addFilesButton_ = nullptr;
  QPushButton* searchFolderButton_ = nullptr;
  QPushButton* removeAllButton_ = nullptr;
  QLabel* donateLabel_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLabel* changesHeading_ = nullptr;
  TSettingsContainerView* optionTabs_ = nullptr;
  QLabel* storageHeading_ = nullptr;
  TSaveSettingsContainerView* storage_ = nullptr;
  QPushButton* convertButton_ = nullptr;
  std::unique_ptr<TFileProcessProgressDialog> progress_;
  TSettingsMenu* settingsMenu_ = nullptr;  // built once the program goes on interactively
  QPointer<TSettingsWindow> settingsWindow_;
  TInfoMenu* infoMenu_ = nullptr;
  TTrayIcon* tray_ = nullptr;
  bool shownOnce_ = false;
  bool applyingWidths_ = false;
  bool placed_ = false;  // stored bounds were applied
};

}  // namespace kalvora
