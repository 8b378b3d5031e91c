/*
 * Builds a tabbed settings window: first one tab for each custom page of the settings object, then
 * the text-file, system-integration, language and save tabs as far as PageFlags enable them.
 * pageIds_ holds each tab's page id in tab order, so ShowPage can turn an id into a tab index.
 * Captions gather in captions_ and are re-applied by SetCaptions; ShowValues sets the check
 * states. While the window lives it holds settings_.OnRefresh, so every refresh of the settings,
 * such as a language switch, re-reads values and captions. The integration check boxes go to
 * integration_ instead of the settings object.
 */
#include "gui/frame/SettingsWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/engine/EncodingCatalogue.h"
#include "gui/frame/SettingsMessage.h"
#include "gui/frame/SettingsSavePage.h"

namespace kalvora {
namespace {

// The window's starting size and the smallest size it can be dragged to, in pixels.
constexpr QSize kClientSize(720, 480);
constexpr QSize kMinimumSize(500, 300);

}  // namespace

TSettingsWindow::TSettingsWindow(TVexProgObj& program, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint),
      program_(program),
      settings_(program.Settings()),
      integration_(settings_.Environment(), RunningProgramFile(settings_.Environment())) {
  setObjectName("SOWindow");
  // Closing deletes the window, and the destructor then detaches it from OnRefresh.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pc");
  layout->addWidget(pages_);

  const TSettingsPageFlags& flags = settings_.PageFlags;
  // Custom pages go first, so custom page n is tab n; BuildCustomPage relies on this when it sets
  // the tab's text.
  for (int32_t page = 0; page < static_cast<int32_t>(settings_.Pages().Pages().size()); ++page)
    BuildCustomPage(page);
  if (flags.CodePage) BuildTextFilesPage();
  if (flags.FileAssociations || flags.ContextMenu || flags.ProgramShortCut || flags.AutoStart)
    BuildSystemIntegrationPage();
  if (flags.Language) BuildLanguagePage();
  if (flags.SaveSettings) {
    savePage_ = new TSettingsSavePage(settings_, pages_);
    savePage_->setObjectName("tab_save");
    pages_->addTab(savePage_, QString());
    pageIds_.push_back(kSettingsPageSave);
  }

  resize(kClientSize);
  setMinimumSize(kMinimumSize);
  // The window is centred on the parent's screen, or on the primary screen without a parent; it
  // stays where it is when there is no screen.
  if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The hook is a single function, so this replaces whatever was set before.
  settings_.OnRefresh = [this] {
    ShowValues();
    SetCaptions();
  };
  ShowValues();
  SetCaptions();
}

TSettingsWindow::~TSettingsWindow() {
  // Cleared so that a later refresh does not call into the deleted window.
  settings_.OnRefresh = nullptr;
}

// Returns the page's content widget and hands back its layout through the reference; the id is
// appended as the tab is added, keeping pageIds_ and the tab indices in step.
QWidget* TSettingsWindow::NewPage(int32_t page, const char* name, QVBoxLayout*& layout) {
  // Long translations scroll instead of pushing the window beyond the screen.
  auto* scroll = new QScrollArea(pages_);
  scroll->setObjectName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  layout = new QVBoxLayout(content);
  scroll->setWidget(content);
  pages_->addTab(scroll, QString());
  pageIds_.push_back(page);
  return content;
}

void TSettingsWindow::BuildCustomPage(int32_t page) {
  QVBoxLayout* layout = nullptr;
  // Object names use the control's index in the whole control list, not within the page, so
  // control 7 on page 1 is "la7" or "bt7" and names stay unique across pages.
  QWidget* content = NewPage(page, ("tab" + std::to_string(page)).c_str(), layout);
  const std::vector<TSettingsCustomControl>& controls = settings_.Pages().Controls();
  for (int32_t id = 0; id < static_cast<int32_t>(controls.size()); ++id) {
    const TSettingsCustomControl& control = controls[id];
    if (control.Page != page) continue;
    const std::string index = std::to_string(id);
    switch (control.Kind) {
      case cckHeading:
        layout->addWidget(captions_.Heading(content, ("la" + index).c_str(), control.TextNumber));
        break;
      case cckDescription:
        layout->addWidget(captions_.Description(content, ("la" + index).c_str(), control.TextNumber));
        break;
      case cckButton: {
        auto* button = captions_.Button<QPushButton>(content, ToQString("bt" + index), control.TextNumber);
        // The handler passes the same index in the whole control list to ClickCustomButton.
        connect(button, &QPushButton::clicked, this, [this, id] { settings_.ClickCustomButton(id); });
        layout->addWidget(button, 0, Qt::AlignLeft);
        break;
      }
      case cckCheckBox:
      case cckEdit:
        break;  // no page of the product has one
    }
  }
  const TSettingsCustomPage& custom = settings_.Pages().Pages()[page];
  // The tab index is the page number, since custom pages take tabs 0 onwards.
  captions_.Add([this, page, text = custom.CaptionText] { pages_->setTabText(page, TxtQ(text)); });
  layout->addStretch(1);
}

void TSettingsWindow::BuildTextFilesPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* content = NewPage(kSettingsPageTextFiles, "tab_codepage", layout);
  layout->addWidget(captions_.Heading(content, "la_storageformat", kTxtStorageFormat));
  codePages_ = new QButtonGroup(this);
  for (const int32_t id : GetCodePageList()) {
    const auto codePage = static_cast<uint32_t>(id);
    if (codePage == cpUTF8BOM || codePage == cpUTF7NoBOM) continue;
    // These captions come from the code-page catalogue once and are not in captions_, so a
    // language change leaves them as they are.
    auto* button = new QRadioButton(ToQString(GetCodePageName(codePage, true)), content);
    button->setObjectName(ToQString("rb_codepage_" + std::to_string(id)));
    // The button's id is the code page number, so checkedId gives the code page directly.
    codePages_->addButton(button, id);
    layout->addWidget(button);
  }
  writeBOM_ = captions_.Button<QCheckBox>(content, "cb_writebom", kTxtWriteBOM);
  layout->addWidget(writeBOM_);
  layout->addWidget(captions_.HelpLink(content, "hp_codepage", "unicode-file-formats",
                                       [this] { return settings_.Language(); }));
  // Any click reports the chosen code page and the BOM flag together.
  const auto report = [this] {
    settings_.ChangeCodePageByUser(static_cast<uint32_t>(codePages_->checkedId()), writeBOM_->isChecked());
  };
  connect(codePages_, &QButtonGroup::idClicked, this, report);
  connect(writeBOM_, &QCheckBox::clicked, this, report);
  // NewPage has just added this tab, so it is the last one.
  const int index = pages_->count() - 1;
  captions_.Add([this, index] { pages_->setTabText(index, TxtQ(kTxtTextFiles)); });
  layout->addStretch(1);
}

void TSettingsWindow::BuildSystemIntegrationPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* content = NewPage(kSettingsPageSystemIntegration, "tab_systemintegration", layout);
  if (settings_.PageFlags.FileAssociations) {
    layout->addWidget(captions_.Heading(content, "la_fileassociations", kTxtFileAssociations));
    layout->addWidget(
        captions_.Description(content, "la_fileassociations_desc", kTxtFileAssociationsDescription));
    AddIntegrationBox(content, layout, "cb_fileassociations", kTxtOpenFilesWithProgram,
                      TIntegration::FileAssociation);
    associations_ = captions_.Button<QPushButton>(content, "bt_fileassociations", kTxtConfigure);
    connect(associations_, &QPushButton::clicked, this, [this] {
      if (OnConfigureFileAssociations) OnConfigureFileAssociations(this);
    });
    layout->addWidget(associations_, 0, Qt::AlignLeft);
  }
  if (settings_.PageFlags.ProgramShortCut) {
    layout->addWidget(captions_.Heading(content, "la_programshortcuts", kTxtProgramShortcuts));
    AddIntegrationBox(content, layout, "cb_desktopshortcut", kTxtDesktopShortcut,
                      TIntegration::DesktopShortcut);
  }
  if (settings_.PageFlags.AutoStart) {
    layout->addWidget(captions_.Heading(content, "la_autostart", kTxtAutoStart));
    AddIntegrationBox(content, layout, "cb_autostart", kTxtAutoStartAtLogin, TIntegration::AutoStart);
  }
  layout->addWidget(captions_.HelpLink(content, "hp_systemintegration", "system-integration",
                                       [this] { return settings_.Language(); }));
  const int index = pages_->count() - 1;
  captions_.Add([this, index] { pages_->setTabText(index, TxtQ(kTxtSystemIntegration)); });
  layout->addStretch(1);
}

void TSettingsWindow::AddIntegrationBox(QWidget* content, QVBoxLayout* layout, const char* name, int32_t text,
                                        TIntegration integration) {
  auto* box = captions_.Button<QCheckBox>(content, name, text);
  // Per-user files only, so the question about administrator rights has no place here.
  connect(box, &QCheckBox::clicked, this, [this, box, integration](bool on) {
    // After a failed switch an error is shown; either way the box is then set from IsOn, so it
    // shows what is actually in place, not what was clicked.
    if (!integration_.Switch(integration, on))
      ShowSettingsMessage(this, {kTxtError, kTxtIntegrationNotWritten, true});
    box->setChecked(integration_.IsOn(integration));
  });
  // Kept so ShowValues can refresh every integration box from integration_.
  integrationBoxes_.emplace_back(box, integration);
  layout->addWidget(box);
}

void TSettingsWindow::BuildLanguagePage() {
  QVBoxLayout* layout = nullptr;
  QWidget* content = NewPage(kSettingsPageLanguage, "tab_lang", layout);
  layout->addWidget(captions_.Heading(content, "la_languagesettings", kTxtLanguageSettings));
  languages_ = new QButtonGroup(this);
  for (const int32_t number : LanguageNumbersInListOrder(settings_.Languages)) {
    // Each language is shown by its own name, set once, and the button's id is the language
    // number.
    auto* button = new QRadioButton(ToQString(LanguageInfo(number).OwnName), content);
    button->setObjectName(ToQString("rb_language_" + std::to_string(number)));
    languages_->addButton(button, number);
    layout->addWidget(button);
  }
  // The switch re-captions this window too, through the refresh it causes.
  connect(languages_, &QButtonGroup::idClicked, this, [this](int number) {
    // Clicking the language already in use does nothing; a change leads to the refresh that
    // re-captions the window.
    if (number != settings_.Language()) settings_.ChangeLanguageByUser(number);
  });
  auto* save = captions_.Button<QPushButton>(content, "bt_savelanguage", kTxtSaveLanguage);
  connect(save, &QPushButton::clicked, this,
          [this] { ShowSettingsMessage(this, settings_.SaveLanguageChoice().Message); });
  layout->addWidget(save, 0, Qt::AlignLeft);
  // Three spacings separate the choice from the missing-translation part.
  layout->addSpacing(layout->spacing() * 3);
  layout->addWidget(captions_.Heading(content, "la_languagemissing_head", kTxtMissingTranslation));
  layout->addWidget(captions_.Description(content, "la_languagemissing_text", kTxtHelpTranslating));
  layout->addWidget(captions_.HelpLink(content, "hp_languagemissing", "translate",
                                       [this] { return settings_.Language(); }));
  const int index = pages_->count() - 1;
  captions_.Add([this, index] { pages_->setTabText(index, TxtQ(kTxtLanguage)); });
  layout->addStretch(1);
}

void TSettingsWindow::ShowPage(int32_t page) {
  const auto found = std::find(pageIds_.begin(), pageIds_.end(), page);
  // An id without a tab falls back to the first tab.
  pages_->setCurrentIndex(found == pageIds_.end() ? 0 : static_cast<int>(found - pageIds_.begin()));
  // The check box above does the registration; the button only serves a program that sets the hook.
  if (associations_ != nullptr) associations_->setVisible(static_cast<bool>(OnConfigureFileAssociations));
  // Every open re-reads the values, so states changed outside this window show correctly.
  ShowValues();  // the integration files may have changed since
  SetCaptions();
}

void TSettingsWindow::ShowValues() {
  if (codePages_ != nullptr) {
    // A code page without a button leaves the buttons as they were.
    if (QAbstractButton* button = codePages_->button(static_cast<int>(settings_.CodePage)))
      button->setChecked(true);
    writeBOM_->setChecked(settings_.CodePageWriteBOM);
  }
  if (languages_ != nullptr)
    if (QAbstractButton* button = languages_->button(settings_.Language())) button->setChecked(true);
  if (savePage_ != nullptr) savePage_->ShowValues();
  for (const auto& [box, integration] : integrationBoxes_) box->setChecked(integration_.IsOn(integration));
}

void TSettingsWindow::SetCaptions() {
  setWindowTitle(TxtQ(kTxtSettings));
  captions_.Apply();
  if (savePage_ != nullptr) {
    savePage_->SetCaptions();
    // The save page keeps its own captions, so its tab text is set here, found by the page's own
    // index.
    pages_->setTabText(pages_->indexOf(savePage_), TxtQ(kTxtSave));
  }
}

}  // namespace kalvora
