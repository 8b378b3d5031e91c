// The settings window: a page control with the custom pages, the text-files page, the system
// integration page, the language page and the save page (SettingsSavePage.h), each only when the
// program offers it. It shows the settings object's state, reports what the user does through the
// object's ...ByUser calls and re-captions itself whenever the object refreshes (a language switch,
// a load, a reset). It does not block the main window and is freed when closed.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/frame/ProgramObject.h"
#include "core/frame/SystemIntegration.h"
#include "gui/frame/SettingsPageParts.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kalvora {

class TSettingsSavePage;

class TSettingsWindow final : public QWidget {
  Q_OBJECT

 public:
  TSettingsWindow(TVexProgObj& program, QWidget* parent);
  ~TSettingsWindow() override;

  // Selects the page (a custom page's index or 7000 to 7003); an unknown page selects the first.
  void ShowPage(int32_t page);
  void SetCaptions();

  // The custom page's column button; nothing happens while unset.
  std::function<void(QWidget* parent)> OnConfigureColumns;
  // The file-association button of the system-integration page; hidden while unset.
  std::function<void(QWidget* parent)> OnConfigureFileAssociations;

 private:
  QWidget* NewPage(int32_t page, const char* name, QVBoxLayout*& layout);
  void BuildCustomPage(int32_t page);
  void BuildTextFilesPage();
  void BuildSystemIntegrationPage();
  void AddIntegrationBox(QWidget* content, QVBoxLayout* layout, const char* name, int32_t text,
                         TIntegration integration);
  void BuildLanguagePage();
  void ShowValues();

  TVexProgObj& program_;
  TSettingsObj& settings_;
  QTabWidget* pages_ = nullptr;
  std::vector<int32_t> pageIds_;  // the page of each tab
  TPageCaptions captions_;
  QButtonGroup* codePages_ = nullptr;
  QCheckBox* writeBOM_ = nullptr;
  QButtonGroup* languages_ = nullptr;
  QPushButton* associations_ = nullptr;
  TSystemIntegration integration_;
  std::vector<std::pair<QCheckBox*, TIntegration>> integrationBoxes_;
  TSettingsSavePage* savePage_ = nullptr;
};

}  // namespace kalvora
