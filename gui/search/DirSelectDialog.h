// TDirSelectDialog: picks a folder in a folder tree or by typing its path; in its file-search form
// also the name and extension filters and the search options, in a filter area at the right that
// is hidden until the filter button widens the window. Every change goes into Values at once, so
// they hold the last state also after Cancel; callers read them after OK only.
#pragma once

#include <QDialog>

#include "core/filelist/AddingDialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kalvora {

class TDirTreeView;
class TSearchFilterPanel;

class TDirSelectDialog final : public QDialog {
  Q_OBJECT

 public:
  // How much wider the filter button makes the window.
  static constexpr int kFilterAreaWidth = 200;

  TDirSelectDialog(const TDirSelectDialogValues& values, bool fileSearchDialog, QWidget* parent = nullptr);

  // dsfoCollapsible in the file-search form, else dsfoNone; set before Execute.
  TDirSelectDialogFilterOptions FilterOptions;
  // The window caption; "Add Files from Folder" in the file-search form, else "Select Directory".
  QString StrCaption;

  [[nodiscard]] const TDirSelectDialogValues& Values() const { return values_; }
  // True when the window was closed with OK.
  bool Execute();
  void SetCaptions();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFilterArea();
  void FollowPathField();
  void ApplyFilterOptions();
  void FitMinimumSize();

  TDirSelectDialogValues values_;
  bool fileSearchDialog_;
  bool followingField_ = false;
  QLineEdit* path_ = nullptr;
  QCheckBox* searchSubDirs_ = nullptr;
  TDirTreeView* tree_ = nullptr;
  TSearchFilterPanel* filterArea_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* filterButton_ = nullptr;
};

}  // namespace kalvora
