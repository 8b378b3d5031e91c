// Paints the file list's cells: the style's panel (selection, hover), the icon and the text, whose
// shaping is kept. The stock path lays out and elides every cell's text anew at each paint, which
// was most of a screen's paint time with 100,000 rows. Shaped texts are kept by text and width, so
// the texts that repeat down a column (types, sizes, dates, names) are shaped once; a cell whose
// text changed simply asks for another entry. Cells with a check box, wrapped text or an editor
// take the stock path.
#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kalvora {

class TFileListItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct TShapedKey {
    QString Text;
    int Width = 0;
    Qt::TextElideMode Elide = Qt::ElideRight;
    friend bool operator==(const TShapedKey&, const TShapedKey&) = default;
    friend size_t qHash(const TShapedKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.Text, key.Width, static_cast<int>(key.Elide));
    }
  };

  // The text laid out in the font, elided to width when it is wider.
  const QStaticText& Shaped(const QString& text, int width, Qt::TextElideMode elide, const QFont& font) const;
  void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const;

  // A few screens of cells; the repeating texts stay since every paint uses them again.
  mutable QCache<TShapedKey, QStaticText> shaped_{2048};
  mutable QFont font_;
};

}  // namespace kalvora
