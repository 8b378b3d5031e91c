// Check boxes and radio buttons whose caption wraps at word boundaries when the button is narrower
// than its caption (a plain one cuts the caption off at its right edge). They keep text(), the
// shortcut and the click area of the whole widget; the indicator stays beside the first line.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace kalvora {

namespace word_wrap {

struct TButtonStyle {
  QStyle::ControlElement Control;
  QStyle::SubElement Indicator;
  QStyle::SubElement Contents;
};

// The caption's rectangle for a button of that width and that caption's wrapped height.
QRect CaptionRect(const QWidget& button, QStyleOptionButton option, TButtonStyle style, int width);
int WidestWord(const QString& text, const QFontMetrics& metrics);
void Paint(QWidget& button, QStyleOptionButton option, TButtonStyle style);

}  // namespace word_wrap

template <class TBase, QStyle::ControlElement Control, QStyle::SubElement Indicator,
          QStyle::SubElement Contents>
class TWordWrapButton final : public TBase {
 public:
  explicit TWordWrapButton(QWidget* parent = nullptr) : TBase(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    TBase::setSizePolicy(policy);
  }

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override {
    const QRect caption = word_wrap::CaptionRect(*this, Option(), kStyle, width);
    return std::max(TBase::sizeHint().height(), caption.bottom() + 1);
  }
  [[nodiscard]] QSize minimumSizeHint() const override {
    const QRect caption = word_wrap::CaptionRect(*this, Option(), kStyle, TBase::sizeHint().width());
    const int words = word_wrap::WidestWord(TBase::text(), TBase::fontMetrics());
    return {caption.left() + words, TBase::sizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override { word_wrap::Paint(*this, Option(), kStyle); }
  bool hitButton(const QPoint& point) const override { return TBase::rect().contains(point); }

 private:
  static constexpr word_wrap::TButtonStyle kStyle{Control, Indicator, Contents};

  [[nodiscard]] QStyleOptionButton Option() const {
    QStyleOptionButton option;
    TBase::initStyleOption(&option);
    return option;
  }
};

using TWordWrapCheckBox = TWordWrapButton<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxIndicator,
                                          QStyle::SE_CheckBoxContents>;
using TWordWrapRadioButton = TWordWrapButton<QRadioButton, QStyle::CE_RadioButton,
                                             QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents>;

}  // namespace kalvora
