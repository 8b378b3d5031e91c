/*
 * Paints file list cells with a cached text path. The style still draws the background panel and
 * the focus frame, and the icon is placed in the stock icon slot. The text is laid out once into a
 * QStaticText and reused from a cache keyed by text, width and elide mode. Cells with check boxes,
 * wrapped text or an editor go to the stock QStyledItemDelegate paint. The cache holds layouts for
 * one font only and is emptied whenever a different font arrives.
 */
#include "gui/filelist/FileListItemDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace kalvora {

namespace {

// These features need the stock layout, which the cached path does not reproduce.
bool NeedsStockPaint(const QStyleOptionViewItem& option) {
  return (option.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText)) !=
             0 ||
         (option.state & QStyle::State_Editing) != 0;
}

QPalette::ColorGroup ColorGroupOf(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

const QStaticText& TFileListItemDelegate::Shaped(const QString& text, int width, Qt::TextElideMode elide,
                                                 const QFont& font) const {
  // Cached layouts depend on the font, so a different font discards every entry.
  if (font != font_) {
    shaped_.clear();
    font_ = font;
  }
  TShapedKey key{text, width, elide};
  if (const QStaticText* kept = shaped_.object(key)) return *kept;
  auto* shaped = new QStaticText(text);
  shaped->setTextFormat(Qt::PlainText);
  shaped->prepare(QTransform(), font);
  // Elision happens only when the full layout is wider than the cell. For example, a 300-pixel
  // name in a 200-pixel cell is laid out again as the elided text, while a 150-pixel name keeps
  // its first layout.
  if (elide != Qt::ElideNone && shaped->size().width() > width) {
    shaped->setText(QFontMetrics(font).elidedText(text, elide, width));
    shaped->prepare(QTransform(), font);
  }
  shaped_.insert(std::move(key), shaped);  // one of many: stays until later inserts
  return *shaped;
}

void TFileListItemDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QRect& rect) const {
  const QStaticText& shaped = Shaped(option.text, rect.width(), option.textElideMode, option.font);
  const QSizeF size = shaped.size();
  const Qt::Alignment align = QStyle::visualAlignment(option.direction, option.displayAlignment);
  qreal x = rect.left();
  // With right alignment the text's right edge lands on rect.right() + 1, because QRect's right()
  // is one less than left plus width.
  if (align & Qt::AlignRight)
    x = rect.right() + 1 - size.width();
  else if (align & Qt::AlignHCenter)
    x = rect.left() + (rect.width() - size.width()) / 2;
  // The text is centred vertically by default. For example, a 24-pixel cell and 16-pixel text give
  // y = top + 4. Top or bottom alignment overrides this.
  qreal y = rect.top() + (rect.height() - size.height()) / 2;
  if (align & Qt::AlignTop) y = rect.top();
  if (align & Qt::AlignBottom) y = rect.bottom() + 1 - size.height();
  // Elided text already fits, so only unelided text wider than the cell needs clipping. Save and
  // restore keep that clip from reaching later cells.
  const bool overflows = size.width() > rect.width();
  if (overflows) {
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
  }
  // The pen uses the same disabled, active and inactive groups as the rest of the cell, with
  // highlighted text on selected rows.
  painter->setPen(option.palette.color(ColorGroupOf(option), (option.state & QStyle::State_Selected)
                                                                 ? QPalette::HighlightedText
                                                                 : QPalette::Text));
  painter->drawStaticText(QPointF(x, y), shaped);
  if (overflows) painter->restore();
}

void TFileListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  // initStyleOption fills in text, icon, font and features from the model; everything below works
  // on this copy.
  initStyleOption(&item, index);
  if (NeedsStockPaint(item)) {
    // The untouched option goes to the stock paint, which fills its own copy.
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QWidget* widget = item.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The panel draws the selection and hover backgrounds before the icon and text go on top.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

  // The stock layout: an icon slot with a margin on either side, then the text with its margins.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  QRect textRect = item.rect;
  if (item.features & QStyleOptionViewItem::HasDecoration) {
    const QRect slot =
        QStyle::visualRect(item.direction, item.rect,
                           QRect(item.rect.left(), item.rect.top(), item.decorationSize.width() + 2 * margin,
                                 item.rect.height()));
    const QIcon::Mode mode = !(item.state & QStyle::State_Enabled)   ? QIcon::Disabled
                             : (item.state & QStyle::State_Selected) ? QIcon::Selected
                                                                     : QIcon::Normal;
    item.icon.paint(
        painter, QStyle::alignedRect(item.direction, item.decorationAlignment, item.decorationSize, slot),
        item.decorationAlignment, mode, (item.state & QStyle::State_Open) ? QIcon::On : QIcon::Off);
    // The text starts after the icon slot. For example, a 16-pixel icon with a margin of 3 gives a
    // 22-pixel slot.
    textRect.setLeft(textRect.left() + slot.width());
  }
  // Margins are taken off both sides, then the rectangle is mirrored for right-to-left layouts,
  // because it was built in left-to-right terms.
  textRect = QStyle::visualRect(item.direction, item.rect, textRect.adjusted(margin, 0, -margin, 0));
  // Empty text, or a cell narrower than its margins, paints no text.
  if (!item.text.isEmpty() && textRect.width() > 0) PaintText(painter, item, textRect);

  if (item.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies only the base QStyleOption part (rect, state, palette, direction) into the focus
    // option.
    focus.QStyleOption::operator=(item);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    focus.backgroundColor =
        item.palette.color((item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
                           (item.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
}

}  // namespace kalvora
