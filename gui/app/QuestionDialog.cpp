/*
 * Builds and runs the modal question dialog. It wraps the text into lines and sizes the window to
 * the widest one, then adds Yes, No and an optional Cancel button. Each button's click stores its
 * answer and accepts the dialog. The answer starts as Cancel, so a rejected dialog returns it
 * unchanged.
 */
#include "gui/app/QuestionDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/QuestionText.h"
#include "gui/common/QtText.h"

namespace kalvora {
namespace {

// The window is never narrower than this, however short the text.
constexpr int kMinimumWidth = 350;
constexpr int kWidthBeyondText = 50;

}  // namespace

TQuestionAnswer AskQuestion(QWidget* parent, const QString& caption, const QString& text, const QString& yes,
                            const QString& no, const QString& cancel) {
  QDialog dialog(parent);
  dialog.setObjectName("QuestionDialog");
  dialog.setWindowTitle(caption);
  auto* label = new QLabel(&dialog);
  const TStrArray lines = WrapQuestionText(ToUtf8(text));
  QStringList shown;
  int longest = 0;
  for (const std::string& line : lines) {
    shown << ToQString(line);
    // The widest wrapped line, in pixels of the label's font, sets the window's minimum width
    // further down.
    longest = std::max(longest, label->fontMetrics().horizontalAdvance(shown.back()));
  }
  label->setText(shown.join('\n'));
  label->setTextFormat(Qt::PlainText);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  TQuestionAnswer answer = TQuestionAnswer::Cancel;
  const auto addButton = [&](const QString& buttonCaption, TQuestionAnswer buttonAnswer) {
    auto* button = new QPushButton(buttonCaption, &dialog);
    buttons->addWidget(button);
    // The slot captures the dialog and the answer by reference. Both live in this function's frame
    // until exec returns, and clicks are handled inside that modal loop.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &answer, buttonAnswer] {
      answer = buttonAnswer;
      dialog.accept();
    });
    return button;
  };
  QPushButton* yesButton = addButton(yes, TQuestionAnswer::Yes);
  addButton(no, TQuestionAnswer::No);
  // Escape and the window's close button reject the dialog, which answers Cancel.
  if (!cancel.isEmpty()) addButton(cancel, TQuestionAnswer::Cancel);
  yesButton->setDefault(true);
  yesButton->setFocus();

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addSpacing(label->fontMetrics().height() / 2);
  layout->addLayout(buttons);
  // Example: a widest line of 420 pixels gives max(350, 470) = 470. A short text keeps the floor
  // of 350.
  dialog.setMinimumWidth(std::max(kMinimumWidth, longest + kWidthBeyondText));
  dialog.exec();
  return answer;
}

}  // namespace kalvora
