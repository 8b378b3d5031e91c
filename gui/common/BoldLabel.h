// A label in the bold variant of its font: the headings of the windows.
#pragma once

#include <QLabel>

namespace kalvora {

inline QLabel* BoldLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace kalvora
