/*
 * Lays out and paints a check box or radio button whose caption wraps. The style draws only the
 * indicator, in a box one line tall. The caption is drawn separately into a word-wrapped rectangle
 * that starts at the style's contents area. CaptionRect serves both the height-for-width query and
 * painting, so the measured caption and the painted one match.
 */
#include "gui/common/WordWrapButtons.h"

#include <QStylePainter>
#include <algorithm>
#include <climits>

namespace kalvora::word_wrap {
namespace {

constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The height of the button with its caption on one line: the indicator is centred in it.
int OneLineHeight(const QWidget& button, const QStyleOptionButton& option, TButtonStyle style) {
  return std::max(button.fontMetrics().height(),
                  button.style()->subElementRect(style.Indicator, &option, &button).height());
}

}  // namespace

QRect CaptionRect(const QWidget& button, QStyleOptionButton option, TButtonStyle style, int width) {
  const int oneLine = OneLineHeight(button, option, style);
  option.rect = QRect(0, 0, width, oneLine);
  const QRect contents = button.style()->subElementRect(style.Contents, &option, &button);
  // The first line is centred in the one-line contents area, as a stock caption would be.
  const int top = contents.top() + std::max(0, (contents.height() - button.fontMetrics().height()) / 2);
  // The width is kept at least 1 and the height is effectively unbounded, so boundingRect returns
  // the wrapped caption's full height.
  const QRect room(contents.left(), top, std::max(1, width - contents.left()), INT_MAX / 4);
  return button.fontMetrics().boundingRect(room, kCaptionFlags, option.text);
}

int WidestWord(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(QString(word).remove('&')));
  return widest;
}

void Paint(QWidget& button, QStyleOptionButton option, TButtonStyle style) {
  QStylePainter painter(&button);
  const QRect caption = CaptionRect(button, option, style, button.width());
  const QString text = option.text;
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  // The caption and the focus flag are cleared so the style draws only the indicator. The focus
  // frame is drawn around the wrapped caption below.
  option.text.clear();
  option.state.setFlag(QStyle::State_HasFocus, false);
  // The height is held to one line so the indicator stays beside the first line, however tall the
  // widget grows.
  option.rect.setHeight(OneLineHeight(button, option, style));
  painter.drawControl(style.Control, option);
  painter.drawItemText(caption, kCaptionFlags, option.palette, button.isEnabled(), text,
                       QPalette::WindowText);
  if (focused) {
    QStyleOptionFocusRect focus;
    focus.initFrom(&button);
    // One pixel wider on each side, so the frame does not touch the text.
    focus.rect = caption.adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace kalvora::word_wrap
