/*
 * Lays out the save page as a scrolled three-column grid: descriptions in the stretching column 0,
 * buttons in columns 1 and 2, and headings, check boxes and radio buttons across all three. Every
 * caption goes through captions_, so SetCaptions only re-applies them. Each button calls one
 * settings-object method and shows the message of the result it returns; profile and file actions
 * first ask for a name or a path. The boxes report all their flags together through ReportFlags,
 * and ShowValues sets them back from the settings.
 */
#include "gui/frame/SettingsSavePage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/frame/SettingsMessage.h"

namespace kalvora {
namespace {

// An input window with the buttons of the table instead of Qt's OK and Cancel.
QInputDialog* NewInputDialog(QWidget* parent, int32_t caption, int32_t prompt, int32_t okText) {
  // With WA_DeleteOnClose and open() the dialog is not modal and deletes itself after either
  // button, so callers keep no pointer to it.
  auto* dialog = new QInputDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(TxtQ(caption));
  dialog->setLabelText(TxtQ(prompt));
  dialog->setOkButtonText(TxtQ(okText));
  dialog->setCancelButtonText(TxtQ(kTxtCancel));
  return dialog;
}

}  // namespace

TSettingsSavePage::TSettingsSavePage(TSettingsObj& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* grid = new QGridLayout(content);
  // Only column 0 stretches, so descriptions wrap while the buttons keep their natural width.
  grid->setColumnStretch(0, 1);
  int row = 0;
  // Each group: a heading, its descriptions on the left, its buttons on the right.
  const auto heading = [&](const char* name, int32_t text) {
    // Every heading but the first gets an empty spacer row first; with a vertical spacing of 6 it
    // is at least 6 * 2 + 4 = 16 pixels high.
    if (row > 0) grid->setRowMinimumHeight(row++, grid->verticalSpacing() * 2 + 4);
    grid->addWidget(captions_.Heading(content, name, text), row++, 0, 1, 3);
  };
  using TAction = std::function<void()>;
  // Places a button in the current row without moving on; line advances the row once after its one
  // or two buttons.
  const auto button = [&](const char* name, int32_t text, const TAction& action, int column) {
    auto* button = captions_.Button<QPushButton>(content, name, text);
    connect(button, &QPushButton::clicked, this, action);
    grid->addWidget(button, row, column);
  };
  const auto line = [&](const char* name, int32_t text, const char* buttonName, int32_t buttonText,
                        const TAction& action, const char* secondName = nullptr, int32_t secondText = 0,
                        const TAction& second = {}) {
    grid->addWidget(captions_.Description(content, name, text), row, 0);
    button(buttonName, buttonText, action, 1);
    if (secondName != nullptr) button(secondName, secondText, second, 2);
    ++row;
  };
  // Actions whose only answer is the settings object's message.
  const auto withMessage = [this](std::function<TSettingsResult()> action) {
    // Turns a call that returns a TSettingsResult into a click handler that shows the result's
    // message.
    return [this, action] { ShowSettingsMessage(this, action().Message); };
  };

  heading("la_save_10", kTxtStartSettings);
  line("la_save_11", kTxtStartSettingsSaveDescription, "bt_save_save_start", kTxtSave, withMessage([this] {
         // The folder is chosen from SaveToAppFolder as it is at the moment of the click.
         return settings_.SaveSettings(settings_.SaveToAppFolder ? slAppFolder : slSettingsFolder,
                                       settings_.StartFileName());
       }));
  line("la_save_12", kTxtStartSettingsLoadDescription, "bt_save_load_start", kTxtLoad,
       withMessage([this] { return settings_.LoadSettings(settings_.StartFileName()); }));
  autoSave_ = captions_.Button<QCheckBox>(content, "cb_save_auto", kTxtSaveOnClosing);
  grid->addWidget(autoSave_, row++, 0, 1, 3);

  heading("la_save_20", kTxtSaveOrLoadSettings);
  line(
      "la_save_21", kTxtProfileSaveDescription, "bt_save_save_profile", kTxtSaveAsProfile,
      [this] { SaveProfile(); }, "bt_save_save_file", kTxtSaveAsFile, [this] { SaveFile(); });
  line(
      "la_save_22", kTxtProfileLoadDescription, "bt_save_load_profile", kTxtLoadProfile,
      [this] { LoadProfile(); }, "bt_save_load_file", kTxtLoadFile, [this] { LoadFile(); });

  heading("la_save_30", kTxtStorageOptions);
  appFolder_ = captions_.Button<QRadioButton>(content, "rb_save_appdir", kTxtSaveToAppFolder);
  systemFolder_ = captions_.Button<QRadioButton>(content, "rb_save_system", kTxtSaveToSystemFolder);
  windowSize_ = captions_.Button<QCheckBox>(content, "cb_save_windowsize", kTxtSaveWindowSize);
  // Both radio buttons have the same parent, so Qt's auto-exclusivity makes them one group; the
  // system folder is listed first.
  for (QWidget* box : std::initializer_list<QWidget*>{systemFolder_, appFolder_, windowSize_})
    grid->addWidget(box, row++, 0, 1, 3);

  heading("la_save_40", kTxtDeleteSettings);
  line("la_save_41", kTxtDeleteSettingsDescription, "bt_save_delete", kTxtDelete,
       withMessage([this] { return settings_.DeleteStoredSettings(); }));
  grid->addWidget(captions_.HelpLink(content, "hp_save", "settings", [this] { return settings_.Language(); }),
                  row++, 0, 1, 3);
  // The row after the last one takes the spare height, keeping the groups at the top of a tall
  // page.
  grid->setRowStretch(row, 1);

  // clicked is emitted only for the user's clicks, not for setChecked, so ShowValues does not
  // report the flags back.
  for (QAbstractButton* box :
       std::initializer_list<QAbstractButton*>{autoSave_, appFolder_, systemFolder_, windowSize_})
    connect(box, &QAbstractButton::clicked, this, &TSettingsSavePage::ReportFlags);
  ShowValues();
}

void TSettingsSavePage::SetCaptions() {
  captions_.Apply();
}

void TSettingsSavePage::ShowValues() {
  autoSave_->setChecked(settings_.AutoSave);
  appFolder_->setChecked(settings_.SaveToAppFolder);
  systemFolder_->setChecked(!settings_.SaveToAppFolder);
  windowSize_->setChecked(settings_.SaveWindowSize);
}

void TSettingsSavePage::ReportFlags() {
  // The system-folder button is not read; it is always the opposite of the app-folder button.
  settings_.ChangeSaveFlagsByUser(autoSave_->isChecked(), appFolder_->isChecked(), windowSize_->isChecked());
}

void TSettingsSavePage::SaveProfile() {
  QInputDialog* dialog = NewInputDialog(this, kTxtSelectName, kTxtSelectProfileName, kTxtSave);
  dialog->setObjectName("dlg_profile_name");
  // textValueSelected comes only when the dialog is accepted, so Cancel saves nothing; the
  // settings object judges the name and gives the message.
  connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& name) {
    ShowSettingsMessage(this, settings_.SaveProfile(ToUtf8(name)).Message);
  });
  dialog->open();
}

void TSettingsSavePage::LoadProfile() {
  const TStrArray profiles = settings_.GetProfileNames(true, true);
  // With no stored profile an error is shown at once instead of an empty choice.
  if (profiles.empty()) {
    ShowSettingsMessage(this, {kTxtError, kTxtNoStoredSettings, true});
    return;
  }
  QInputDialog* dialog = NewInputDialog(this, kTxtSelectProfile, kTxtSelectProfilePrompt, kTxtLoad);
  dialog->setObjectName("dlg_profile_choice");
  QStringList items;
  for (const std::string& profile : profiles) items << ToQString(profile);
  dialog->setComboBoxItems(items);
  // The list cannot be edited, so only a stored name can be chosen; an empty selection is still
  // ignored below.
  dialog->setComboBoxEditable(false);
  connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& name) {
    if (name.isEmpty()) return;
    // Profile names come without the extension, so it is appended here: a profile "work" loads
    // "work." plus the extension.
    ShowSettingsMessage(this, settings_.LoadSettings(ToUtf8(name) + "." + settings_.Extension()).Message);
  });
  dialog->open();
}

QString TSettingsSavePage::FileFilter() const {
  const QString extension = ToQString(settings_.Extension());
  // The filter reads as the program name, the translated word for settings, and "(*.ext)" with the
  // settings extension.
  return ToQString(settings_.ProgName) + " " + TxtQ(kTxtSettings) + " (*." + extension + ")";
}

void TSettingsSavePage::SaveFile() {
  QFileDialog dialog(this, TxtQ(kTxtSaveSettings), {}, FileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A typed name without a suffix gets the settings extension; the proposed file name is the
  // translated word for settings.
  dialog.setDefaultSuffix(ToQString(settings_.Extension()));
  dialog.selectFile(TxtQ(kTxtSettings));
  // The dialog runs modally here; Cancel or an empty selection leaves the stored settings
  // untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ShowSettingsMessage(this,
                      settings_.SaveSettings(slFullPath, ToUtf8(dialog.selectedFiles().first())).Message);
}

void TSettingsSavePage::LoadFile() {
  const QString path = QFileDialog::getOpenFileName(this, TxtQ(kTxtLoadSettings), {}, FileFilter());
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  ShowSettingsMessage(this, settings_.LoadSettings(ToUtf8(path)).Message);
}

}  // namespace kalvora
