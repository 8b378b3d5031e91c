// TFileFilterOptionsDialog: the list's filters and search options on a first page, on a second
// whether they also apply to single files and what a filter change does to the list. The values
// take the controls' states when the window closes (with OK or Cancel); the extension text without
// blanks around it.
#pragma once

#include <QDialog>

#include "core/filelist/AddingDialogs.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kalvora {

class TSearchFilterPanel;

class TFileFilterOptionsDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TFileFilterOptionsDialog(const TFileFilterOptionsValues& values, QWidget* parent = nullptr);

  [[nodiscard]] const TFileFilterOptionsValues& Values() const { return values_; }
  // True when the window was closed with OK.
  bool Execute();
  void SetCaptions();

 protected:
  void done(int result) override;

 private:
  QWidget* BuildSettingsPage();

  TFileFilterOptionsValues values_;
  QTabWidget* pages_ = nullptr;
  TSearchFilterPanel* filterPage_ = nullptr;
  QLabel* applicationHeading_ = nullptr;
  QRadioButton* onlyFolderSearch_ = nullptr;
  QRadioButton* alsoSingleFiles_ = nullptr;
  QLabel* updateHeading_ = nullptr;
  QLabel* updateText_ = nullptr;
  QRadioButton* always_ = nullptr;
  QRadioButton* never_ = nullptr;
  QRadioButton* ask_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kalvora
