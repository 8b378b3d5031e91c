// Draws the program's pictures from one description of the icon: the scalable icon (SVG text), its
// PNG sizes for the icon theme, and the English and German splash pictures. The results are kept in
// the repository; run `make art` after changing the drawing.
// Usage: kalvora_render_art DIST_FOLDER SPLASH_FOLDER
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <vector>

namespace {

// The icon on a 64 x 64 grid: a blue tile, a white page with lines of text, an orange arrow.
struct TShape {
  QColor Color;
  std::vector<QPointF> Points;  // a polygon; two points are a rectangle
  double Radius = 0;            // corner radius of a rectangle
};

// Shapes are painted in vector order, each over the ones before: the tile, the page, its folded
// corner, three text lines, and the arrow on top. The text lines are two-point shapes, so they are
// drawn as thin rectangles three units high.
std::vector<TShape> IconShapes() {
  const QColor page(255, 255, 255);
  const QColor line(120, 140, 170);
  return {
      {QColor(31, 95, 190), {{2, 2}, {62, 62}}, 12},
      {page, {{14, 10}, {40, 10}, {50, 20}, {50, 54}, {14, 54}}},
      {QColor(200, 212, 230), {{40, 10}, {50, 20}, {40, 20}}},
      {line, {{19, 24}, {40, 27}}},
      {line, {{19, 31}, {45, 34}}},
      {line, {{19, 38}, {36, 41}}},
      {QColor(245, 140, 30), {{30, 46}, {46, 46}, {46, 40}, {60, 50}, {46, 60}, {46, 54}, {30, 54}}},
  };
}

// The SVG uses the same 64 by 64 coordinates as the painted pictures, so the scalable icon and the
// PNG sizes show the same drawing.
QString SvgOf(const std::vector<TShape>& shapes) {
  QString svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
  for (const TShape& shape : shapes) {
    // The colour is written as "#rrggbb".
    const QString fill = shape.Color.name();
    if (shape.Points.size() == 2) {
      const QPointF a = shape.Points[0], b = shape.Points[1];
      svg += QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                 .arg(a.x())
                 .arg(a.y())
                 .arg(b.x() - a.x())
                 .arg(b.y() - a.y())
                 .arg(shape.Radius)
                 .arg(fill);
    } else {
      QString points;
      for (const QPointF& p : shape.Points) points += QString("%1,%2 ").arg(p.x()).arg(p.y());
      // trimmed drops the space left after the last coordinate pair.
      svg += QString("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(points.trimmed(), fill);
    }
  }
  return svg + "</svg>\n";
}

// Maps the 64 grid onto the target by translating, then scaling. Example: the splash target (32,
// 56, 128, 128) scales by 2, so the tile corner at (2, 2) lands at (36, 60).
void PaintIcon(QPainter& painter, const std::vector<TShape>& shapes, const QRectF& target) {
  // The save and the restore at the end keep the transform, pen and brush from leaking into the
  // text that WriteSplash draws afterwards.
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / 64.0, target.height() / 64.0);
  painter.setPen(Qt::NoPen);
  for (const TShape& shape : shapes) {
    painter.setBrush(shape.Color);
    // The corner radius is in grid units and scales with the shape.
    if (shape.Points.size() == 2)
      painter.drawRoundedRect(QRectF(shape.Points[0], shape.Points[1]), shape.Radius, shape.Radius);
    else
      painter.drawPolygon(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
  }
  painter.restore();
}

bool WriteIconPng(const std::vector<TShape>& shapes, int size, const QString& path) {
  // A premultiplied format with a transparent fill keeps the pixels outside the rounded tile
  // see-through in the icon files.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintIcon(painter, shapes, QRectF(0, 0, size, size));
  painter.end();
  // mkpath creates the size folder (for example icons/16x16) first; save picks PNG from the file
  // suffix.
  return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

bool WriteSplash(const std::vector<TShape>& shapes, const QString& subtitle, const QString& path) {
  // The splash has no alpha channel and gets a white background.
  QImage image(480, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintIcon(painter, shapes, QRectF(32, 56, 128, 128));
  QFont title("DejaVu Sans");
  title.setPixelSize(48);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(31, 95, 190));
  painter.drawText(QRectF(184, 60, 280, 64), Qt::AlignLeft | Qt::AlignVCenter, "Kalvora");
  QFont body("DejaVu Sans");
  body.setPixelSize(17);
  painter.setFont(body);
  painter.setPen(QColor(60, 60, 60));
  painter.drawText(QRectF(186, 128, 270, 70), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
  painter.setPen(QColor(31, 95, 190));
  // The half-pixel offset places the one-pixel outline on whole pixels at the picture's edge.
  painter.drawRect(QRectF(0.5, 0.5, 479, 239));
  painter.end();
  return image.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  // The application object must exist before fonts and text painting are used.
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: kalvora_render_art DIST_FOLDER SPLASH_FOLDER\n", stderr);
    return 2;
  }
  const QString dist = QString::fromLocal8Bit(argv[1]);
  const QString splash = QString::fromLocal8Bit(argv[2]);
  const std::vector<TShape> shapes = IconShapes();
  bool ok = true;
  QFile svg(dist + "/icons/kalvora.svg");
  // Chained with &&, so after the first failure every later picture is skipped.
  ok = ok && svg.open(QIODevice::WriteOnly) && svg.write(SvgOf(shapes).toUtf8()) > 0;
  svg.close();
  // The size argument fills both %2 places, giving paths like icons/16x16/kalvora.png.
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    ok = ok && WriteIconPng(shapes, size, QString("%1/icons/%2x%2/kalvora.png").arg(dist).arg(size));
  ok = ok && WriteSplash(shapes, "Converts the encoding and the line breaks of many text files at once",
                         splash + "/splash-en.png");
  ok = ok && WriteSplash(shapes,
                         QString::fromUtf8("Wandelt Kodierung und Zeilenumbr\u00fcche vieler Textdateien auf "
                                           "einmal um"),
                         splash + "/splash-de.png");
  if (!ok) std::fputs("kalvora_render_art: a picture could not be written\n", stderr);
  // Exit code 0 means every picture was written, 1 means one failed; 2 above is for wrong
  // arguments.
  return ok ? 0 : 1;
}
