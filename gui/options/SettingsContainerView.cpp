/*
 * Builds a scroll area with one frame per tab of a TSettingsContainer: a header holding a check
 * box or caption and an optional open button, then a content panel with a label and a field for
 * each control in use on that tab. The model drives the view through its set-up, tab-state,
 * refresh and caption callbacks. The view passes clicks and picks back through SwitchTabByUser,
 * ToggleTabOpen and ChangeValueByUser. Widgets are kept in two vectors indexed by tab and control
 * ID, so the show methods update them in place.
 */
#include "gui/options/SettingsContainerView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/OpenWithDefaultApp.h"
#include "core/options/InfoTextLink.h"
#include "gui/common/QtText.h"
#include "gui/options/PickerComboBox.h"

namespace kalvora {

namespace {

constexpr int kRowSpacing = 4;
constexpr int kSpaceBefore = 13;
constexpr int kContentPadding = 5;
constexpr int kButtonPadding = 12;  // across, on each side of the option button's caption

// Only the one address that SplitWebAddress finds becomes a link. Every part is HTML-escaped, so
// characters such as < or & in the text show literally and cannot form markup.
QString InfoTextHtml(const std::string& text) {
  const TInfoTextParts parts = SplitWebAddress(text);
  QString html = ToQString(parts.Before).toHtmlEscaped();
  if (!parts.Address.empty()) {
    const QString address = ToQString(parts.Address).toHtmlEscaped();
    html += "<a href=\"" + address + "\">" + address + "</a>";
  }
  return html + ToQString(parts.After).toHtmlEscaped();
}

// A label's text without the trailing colon, for screen readers.
QString AccessibleText(const std::string& label) {
  QString text = ToQString(label);
  // "Folder:" becomes "Folder"; a label without a trailing colon stays as it is.
  if (text.endsWith(':')) text.chop(1);
  return text;
}

}  // namespace

TSettingsContainerView::TSettingsContainerView(TSettingsContainer& model, QWidget* parent)
    : QScrollArea(parent), model_(model) {
  setObjectName("SC");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The model may outlive the view (and the other way round in the main window), so every callback
  // checks that the view still exists.
  QPointer<TSettingsContainerView> self(this);
  model_.OnFinishSetUp = [self] {
    if (self) self->BuildControls();
  };
  model_.OnTabStateChange = [self](TSettingsContainer&, int32_t tabID) {
    if (self) self->ShowTab(tabID);
  };
  model_.OnControlsRefresh = [self](TSettingsContainer&) {
    if (self) self->ShowValues();
  };
  model_.OnCaptionsChange = [self](TSettingsContainer&) {
    if (self) self->ShowCaptions();
  };
}

void TSettingsContainerView::BuildControls() {
  // A view that already holds its column builds nothing, so a second OnFinishSetUp cannot
  // duplicate the widgets.
  if (widget() != nullptr) return;
  auto* column = new QWidget;
  column->setObjectName("sc_column");
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The vectors get an entry for every tab and control ID; controls that are not in use keep
  // entries with null widgets.
  tabs_.resize(static_cast<size_t>(model_.TabCount()));
  controls_.resize(static_cast<size_t>(model_.ControlCount()));
  for (int32_t tab = 0; tab < model_.TabCount(); ++tab) BuildTab(tab, layout);
  layout->addStretch(1);
  setWidget(column);
  // Captions come before values: ShowCaptions fills each choice list with its items and their
  // values as data, and ShowValues needs that data to find the model's value.
  ShowCaptions();
  ShowValues();
  for (int32_t tab = 0; tab < model_.TabCount(); ++tab) ShowTab(tab);
}

void TSettingsContainerView::BuildTab(int32_t tabID, QVBoxLayout* column) {
  const TSettingsContainerTab& tab = model_.Tab(tabID);
  TTabWidgets& widgets = tabs_[static_cast<size_t>(tabID)];
  auto* frame = new QWidget;
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->setSpacing(0);

  auto* header = new QHBoxLayout;
  // Check-box tabs get a check box that forwards clicks to the model; label and header tabs get a
  // word-wrapped caption, which is bold for headers.
  if (tab.TabType == scTabTypeCheckBox) {
    widgets.Check = new QCheckBox(frame);
    widgets.Check->setObjectName(QString("cb_tab%1").arg(tabID));
    connect(widgets.Check, &QCheckBox::clicked, this,
            [this, tabID](bool checked) { model_.SwitchTabByUser(tabID, checked); });
    header->addWidget(widgets.Check, 1);
  } else {
    widgets.Caption = new QLabel(frame);
    widgets.Caption->setObjectName(QString("la_tab%1").arg(tabID));
    widgets.Caption->setWordWrap(true);
    if (tab.TabType == scTabTypeHeader) {
      QFont bold = widgets.Caption->font();
      bold.setBold(true);
      widgets.Caption->setFont(bold);
    }
    header->addWidget(widgets.Caption, 1);
  }
  // Header tabs get no open button. The other tabs get one only when the model asks for option
  // buttons, and a click on it toggles the tab's open state in the model.
  if (model_.ShowOptionButtons && tab.TabType != scTabTypeHeader) {
    widgets.OpenButton = new QPushButton(frame);
    widgets.OpenButton->setObjectName(QString("bt_tab%1").arg(tabID));
    connect(widgets.OpenButton, &QPushButton::clicked, this, [this, tabID] { model_.ToggleTabOpen(tabID); });
    header->addWidget(widgets.OpenButton, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  frameLayout->addLayout(header);

  widgets.Content = new QWidget(frame);
  widgets.Content->setObjectName(QString("pa_tab%1").arg(tabID));
  // The theme's base colour keeps labels and lists readable in light and dark themes alike.
  widgets.Content->setBackgroundRole(QPalette::Base);
  widgets.Content->setAutoFillBackground(true);
  auto* rows = new QVBoxLayout(widgets.Content);
  // Controls are indented by the width of "ww" in the current font and padded 5 pixels above and
  // below.
  const int indent = fontMetrics().horizontalAdvance("ww");
  rows->setContentsMargins(indent, kContentPadding, kRowSpacing, kContentPadding);
  rows->setSpacing(0);
  for (int32_t id = 0; id < model_.ControlCount(); ++id) {
    const TSettingsContainerControl& control = model_.Control(id);
    // A control appears in the tab its TabIndex names, and only while InUse; controls follow in ID
    // order.
    if (control.InUse && control.TabIndex == tabID) BuildControl(id, rows);
  }
  frameLayout->addWidget(widgets.Content);
  column->addWidget(frame);
}

void TSettingsContainerView::BuildControl(int32_t controlID, QVBoxLayout* rows) {
  const TSettingsContainerControl& control = model_.Control(controlID);
  TControlWidgets& widgets = controls_[static_cast<size_t>(controlID)];
  QWidget* content = rows->parentWidget();
  // A control marked SpaceBefore starts 13 pixels below the previous one instead of 4.
  rows->addSpacing(control.SpaceBefore ? kSpaceBefore : kRowSpacing);
  widgets.Label = new QLabel(content);
  widgets.Label->setWordWrap(true);
  rows->addWidget(widgets.Label);

  switch (control.Kind) {
    case sckInfoText:
      widgets.Label->setObjectName(QString("la_info%1").arg(controlID));
      widgets.Label->setTextFormat(Qt::RichText);
      // An information text stays a label without a field; a clicked link goes to
      // OpenWithDefaultApp.
      widgets.Label->setTextInteractionFlags(Qt::TextBrowserInteraction);
      connect(widgets.Label, &QLabel::linkActivated, this,
              [](const QString& address) { OpenWithDefaultApp(ToUtf8(address)); });
      break;
    case sckChoice: {
      auto* choice = new QComboBox(content);
      connect(choice, &QComboBox::activated, this, [this, controlID, choice](int index) {
        // The model receives the row's item data, which ShowCaptions sets from the control's
        // Items, not the row index.
        model_.ChangeValueByUser(controlID, choice->itemData(index).toInt());
      });
      widgets.Field = choice;
      break;
    }
    case sckEncodingPicker: {
      auto* picker = new TCodePageComboBox(content);
      picker->Picker().SetShowItemAutoDetect(control.ShowItemAutoDetect);
      picker->Picker().SetShowItemKeep(control.ShowItemKeep);
      picker->Picker().SetNaming(GetCodePageCaption);
      widgets.Field = picker;
      break;
    }
    case sckLineBreakPicker: {
      auto* picker = new TLineBreakComboBox(content);
      picker->Picker().SetShowItemAutoDetect(control.ShowItemAutoDetect);
      picker->Picker().SetShowItemKeep(control.ShowItemKeep);
      picker->Picker().SetShowItemSystem(control.ShowItemSystem);
      picker->Picker().SetShowExtendedItems(control.ShowExtendedItems);
      picker->Picker().SetNaming(GetLineBreakCaption);
      widgets.Field = picker;
      break;
    }
    case sckUnused:
      break;
  }
  // Both picker kinds report the picked identifier, which goes to the model as the control's new
  // value.
  if (auto* picker = qobject_cast<TPickerComboBox*>(widgets.Field)) {
    connect(picker, &TPickerComboBox::IdentifierPicked, this,
            [this, controlID](int identifier) { model_.ChangeValueByUser(controlID, identifier); });
  }
  // Only controls with a field get the wheel filter, the la_ctl and co_ctl names and the buddy
  // link, so the label's mnemonic moves focus to the field. Information texts keep their la_info
  // name.
  if (widgets.Field != nullptr) {
    widgets.Field->installEventFilter(this);
    widgets.Label->setObjectName(QString("la_ctl%1").arg(controlID));
    widgets.Field->setObjectName(QString("co_ctl%1").arg(controlID));
    widgets.Label->setBuddy(widgets.Field);
    rows->addWidget(widgets.Field);
  }
}

// The wheel scrolls the column wherever it turns: a drop-down list under the pointer would
// otherwise change its value while the user only meant to scroll.
bool TSettingsContainerView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QScrollArea::eventFilter(watched, event);
  // Kept from the list and left unaccepted, the event travels on to the scrolled column.
  event->ignore();
  return true;
}

void TSettingsContainerView::ShowTab(int32_t tabID) {
  // tabs_ is empty until BuildControls runs, so tab changes reported before then are ignored; the
  // build shows every tab anyway.
  if (tabID < 0 || static_cast<size_t>(tabID) >= tabs_.size()) return;
  const TSettingsContainerTab& tab = model_.Tab(tabID);
  const TTabWidgets& widgets = tabs_[static_cast<size_t>(tabID)];
  if (widgets.Check != nullptr) {
    widgets.Check->setText(ToQString(tab.Caption));
    widgets.Check->setChecked(tab.TabActive);
  }
  if (widgets.Caption != nullptr) widgets.Caption->setText(ToQString(tab.Caption));
  if (widgets.OpenButton != nullptr) {
    widgets.OpenButton->setAccessibleDescription(ToQString(tab.Caption));
    widgets.OpenButton->setAccessibleName(ToQString(model_.StrCaptionOptionButtons));
  }
  // A closed tab hides its content panel and leaves only the header row.
  widgets.Content->setVisible(tab.TabOpen);
}

void TSettingsContainerView::ShowValues() {
  for (size_t id = 0; id < controls_.size(); ++id) {
    const TSettingsContainerControl& control = model_.Control(static_cast<int32_t>(id));
    QWidget* field = controls_[id].Field;
    // Pickers are tested first, since a picker is also a QComboBox. Information texts and unused
    // controls have no field and match neither cast.
    if (auto* picker = qobject_cast<TPickerComboBox*>(field)) {
      picker->Picker().SetValue(control.Value);
    } else if (auto* choice = qobject_cast<QComboBox*>(field)) {
      // A value that no item carries makes findData return -1, which leaves the list without a
      // selection.
      choice->setCurrentIndex(choice->findData(control.Value));
    }
  }
}

void TSettingsContainerView::ShowCaptions() {
  for (int32_t tab = 0; static_cast<size_t>(tab) < tabs_.size(); ++tab) {
    if (QPushButton* button = tabs_[static_cast<size_t>(tab)].OpenButton) {
      const QString caption = ToQString(model_.StrCaptionOptionButtons);
      button->setText(caption);
      // The button's minimum width is its caption's width plus 12 pixels on each side: a 60-pixel
      // caption gives 84.
      button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 2 * kButtonPadding);
    }
    ShowTab(tab);
  }
  for (size_t id = 0; id < controls_.size(); ++id) {
    const auto controlID = static_cast<int32_t>(id);
    const TSettingsContainerControl& control = model_.Control(controlID);
    const TControlWidgets& widgets = controls_[id];
    // Controls that were never built, because they are not in use, have no label and are skipped.
    if (widgets.Label == nullptr) continue;
    const std::string label = model_.ControlLabel(controlID);
    if (control.Kind == sckInfoText) {
      widgets.Label->setText(InfoTextHtml(label));
      continue;
    }
    widgets.Label->setText(ToQString(label));
    widgets.Field->setAccessibleName(AccessibleText(label));
    if (auto* picker = qobject_cast<TPickerComboBox*>(widgets.Field)) {
      // Pickers rebuild their own item texts. A plain choice list is cleared and refilled with the
      // translated captions, with the items' values as data.
      picker->Picker().RefreshTexts();
    } else if (auto* choice = qobject_cast<QComboBox*>(widgets.Field)) {
      const int current = choice->currentIndex();
      choice->clear();
      for (size_t item = 0; item < control.Items.size(); ++item)
        choice->addItem(ToQString(model_.ChoiceItemCaption(controlID, static_cast<int32_t>(item))),
                        control.Items[item].Value);
      // The refill keeps the row that was selected. On the first fill, when no row is selected
      // yet, the row carrying the model's value is picked instead.
      choice->setCurrentIndex(current >= 0 ? current : choice->findData(control.Value));
    }
  }
}

}  // namespace kalvora
