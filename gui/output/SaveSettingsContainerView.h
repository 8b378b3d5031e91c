// The storage options on screen over TSaveSettingsContainer: the overwrite or new-file choice, the
// folder, name and format pattern boxes with a folder picker, and the two after-conversion check
// boxes. It shows what the model says through OnDisplayChange and hands every edit to the model's
// Change...ByUser calls.
#pragma once

#include <QWidget>

#include "core/output/SaveSettingsContainer.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QToolButton;
class QRadioButton;
class QVBoxLayout;

namespace kalvora {

class TSaveSettingsContainerView final : public QWidget {
  Q_OBJECT

 public:
  explicit TSaveSettingsContainerView(TSaveSettingsContainer& model, QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A pattern box with its label, for the caller to place.
  QComboBox* NewPatternBox(const char* name, QLabel*& label);
  void ConnectControls();
  void ShowModel();
  void ShowBox(QComboBox* box, const TSaveSettingsComboBox& content, const std::string& value, int32_t index);
  void ShowEnabledRows();
  // The rows sit under the text of "save as new" while the choice is shown.
  void ShowIndent();
  // Labels go above their boxes, all together, when beside them the boxes would be too narrow.
  void ChooseRowWrap();
  void PickFolder();

  TSaveSettingsContainer& model_;
  QVBoxLayout* layout_ = nullptr;
  QFormLayout* rows_ = nullptr;
  QRadioButton* overwrite_ = nullptr;
  QRadioButton* saveAsNew_ = nullptr;
  QLabel* folderLabel_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLabel* formatLabel_ = nullptr;
  QComboBox* folderBox_ = nullptr;
  QComboBox* nameBox_ = nullptr;
  QComboBox* formatBox_ = nullptr;
  QToolButton* folderButton_ = nullptr;
  QCheckBox* openAfterCreating_ = nullptr;
  QCheckBox* deleteOriginal_ = nullptr;
  // Set while the widgets take the model's state, so their signals are not taken as edits.
  bool showing_ = false;
};

}  // namespace kalvora
