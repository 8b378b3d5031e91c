// The parts the pages of the settings window are made of — headings, wrapped descriptions, help
// links, buttons, check and radio boxes — each named and captioned from a text number, with the
// list of captions that a language change sets again.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <functional>
#include <vector>

#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "gui/common/BoldLabel.h"
#include "gui/common/QtText.h"

namespace kalvora {

class TPageCaptions {
 public:
  void Add(std::function<void()> setter) {
    setter();
    setters_.push_back(std::move(setter));
  }
  void Apply() const {
    for (const auto& setter : setters_) setter();
  }

  QLabel* Heading(QWidget* parent, const char* name, int32_t text) {
    QLabel* label = BoldLabel(parent);
    label->setObjectName(name);
    Add([label, text] { label->setText(TxtQ(text)); });
    return label;
  }
  QLabel* Description(QWidget* parent, const char* name, int32_t text) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    Add([label, text] { label->setText(TxtQ(text)); });
    return label;
  }
  // "Help and more information on" and the link of the help page in the loaded language.
  QLabel* HelpLink(QWidget* parent, const char* name, const char* page, std::function<int32_t()> language) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    Add([label, page, language] {
      const QString address = ToQString(HelpPageAddress(page, language()));
      label->setText(TxtQ(kTxtHelpAndMoreOn) + " <a href=\"" + address.toHtmlEscaped() + "\">" +
                     address.toHtmlEscaped() + "</a>");
    });
    return label;
  }
  template <class TButton>
  TButton* Button(QWidget* parent, const QString& name, int32_t text) {
    auto* button = new TButton(parent);
    button->setObjectName(name);
    Add([button, text] { button->setText(TxtQ(text)); });
    return button;
  }

 private:
  std::vector<std::function<void()>> setters_;
};

}  // namespace kalvora
