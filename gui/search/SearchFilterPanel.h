// The filters and search options that the folder search dialog and the filter options dialog
// share: name filter (text, match case, regular expression), extension filter (a text field, or
// a check box per general extension) and the search options. Every change goes into the values
// at once; a hint shows while the name is meant as an expression but is taken as plain text.
#pragma once

#include <QWidget>

#include "core/filelist/AddingDialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kalvora {

class TSearchFilterPanel final : public QWidget {
  Q_OBJECT

 public:
  // values must outlive the panel.
  TSearchFilterPanel(TSearchFilterValues& values, QWidget* parent = nullptr);

  void SetCaptions();
  [[nodiscard]] QCheckBox* SearchSubDirsBox() const { return searchSubDirs_; }

 private:
  void AddHeading(QLabel*& label, int spaceAbove);
  void ShowRegexHint();

  TSearchFilterValues& values_;
  TStrArray generalExtensions_;
  QLabel* nameHeading_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* regex_ = nullptr;
  QLabel* regexHint_ = nullptr;
  QLabel* extensionHeading_ = nullptr;
  QLineEdit* extension_ = nullptr;  // without general extensions
  QLabel* extensionHint_ = nullptr;
  QListWidget* extensionList_ = nullptr;  // with general extensions
  QLabel* optionsHeading_ = nullptr;
  QCheckBox* searchSubDirs_ = nullptr;
  QCheckBox* hidden_ = nullptr;
  QCheckBox* onlyText_ = nullptr;
};

}  // namespace kalvora
