#include "gui/app/QuestionDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace kalvora {

TQuestionAnswer AskQuestion(QWidget* parent, const QString& caption, const QString& text, const QString& yes,
                            const QString& no, const QString& cancel) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
  QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
  QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
  if (!cancel.isEmpty()) box.setEscapeButton(box.addButton(cancel, QMessageBox::RejectRole));
  box.setDefaultButton(yesButton);
  box.exec();
  if (box.clickedButton() == yesButton) return TQuestionAnswer::Yes;
  if (box.clickedButton() == noButton) return TQuestionAnswer::No;
  return TQuestionAnswer::Cancel;
}

}  // namespace kalvora
