// Draws the host's icons that module dialogs take from the host's resources
// (":/folderopen", the movie controls, the criteria editor's arrows and
// wiggles, ...) as 32 x 32 PNGs into the folder given, at build time.
// Usage: draw_icons OUTPUT_FOLDER

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

const QColor Ink(40, 60, 90);
const QColor Accent(30, 120, 200);

QPainterPath wiggle()
{
  QPainterPath path;
  for (int y = 2; y <= 30; ++y) {
    const double t = (y - 16) / 4.0;
    const double x = 16 + 11 * (1 - 2 * t * t) * std::exp(-t * t) * (y < 16 ? -0.6 : 1.0);
    if (y == 2)
      path.moveTo(x, y);
    else
      path.lineTo(x, y);
  }
  return path;
}

// The lobes of the wiggle on one side of its zero line filled.
void wiggleIcon(QPainter& p, bool right)
{
  QPainterPath lobes = wiggle();
  QPainterPath side;
  side.addRect(right ? 16 : 0, 0, 16, 32);
  p.fillPath(lobes.intersected(side), Accent);
  p.setPen(QPen(Ink, 1.6));
  p.drawPath(wiggle());
  p.setPen(QPen(Ink, 0.8, Qt::DashLine));
  p.drawLine(16, 1, 16, 31);
}

void arrow(QPainter& p, double from, double to)
{
  p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(from, 16), QPointF(to, 16));
  const double d = to > from ? -8 : 8;
  p.setBrush(Ink);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(to + (to > from ? 2 : -2), 16), QPointF(to + d, 9), QPointF(to + d, 23)}));
}

void triangle(QPainter& p, double x0, double x1)
{
  p.setPen(Qt::NoPen);
  p.setBrush(Ink);
  p.drawPolygon(QPolygonF({QPointF(x0, 7), QPointF(x1, 16), QPointF(x0, 25)}));
}

const std::map<std::string, std::function<void(QPainter&)>>& icons()
{
  static const std::map<std::string, std::function<void(QPainter&)>> all = {
      {"folderopen",
       [](QPainter& p) {
         p.setPen(QPen(QColor(140, 100, 20), 1.4));
         p.setBrush(QColor(230, 185, 70));
         p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(14, 11), QPointF(27, 11), QPointF(27, 26), QPointF(3, 26)}));
         p.setBrush(QColor(250, 215, 110));
         p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(31, 15), QPointF(26, 26), QPointF(3, 26)}));
       }},
      {"projectlocator",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 2));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(16, 16), 10, 10);
         p.drawEllipse(QPointF(16, 16), 4, 4);
         for (const QLineF& l : {QLineF(16, 1, 16, 9), QLineF(16, 23, 16, 31), QLineF(1, 16, 9, 16), QLineF(23, 16, 31, 16)})
           p.drawLine(l);
       }},
      {"seismicfilter",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(200, 220, 240));
         p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(29, 4), QPointF(19, 16), QPointF(19, 28), QPointF(13, 24), QPointF(13, 16)}));
         p.setPen(QPen(Accent, 1.5));
         p.drawLine(QPointF(8, 8), QPointF(24, 8));
       }},
      {"ftplay", [](QPainter& p) { triangle(p, 9, 25); }},
      {"ftpause",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         p.drawRect(QRectF(8, 7, 6, 18));
         p.drawRect(QRectF(18, 7, 6, 18));
       }},
      {"ftplus",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 4));
         p.drawLine(16, 6, 16, 26);
         p.drawLine(6, 16, 26, 16);
       }},
      {"ftminus",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 4));
         p.drawLine(6, 16, 26, 16);
       }},
      {"ftloop",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 3));
         p.setBrush(Qt::NoBrush);
         p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 300 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         p.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(21, 6), QPointF(13, 11)}));
       }},
      {"goto_first_command",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         p.drawRect(QRectF(5, 7, 3, 18));
         p.drawPolygon(QPolygonF({QPointF(17, 7), QPointF(8, 16), QPointF(17, 25)}));
         p.drawPolygon(QPolygonF({QPointF(27, 7), QPointF(18, 16), QPointF(27, 25)}));
       }},
      {"goto_last_command",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         p.drawPolygon(QPolygonF({QPointF(5, 7), QPointF(14, 16), QPointF(5, 25)}));
         p.drawPolygon(QPolygonF({QPointF(15, 7), QPointF(24, 16), QPointF(15, 25)}));
         p.drawRect(QRectF(24, 7, 3, 18));
       }},
      {"arrow_left", [](QPainter& p) { arrow(p, 28, 6); }},
      {"arrow_right", [](QPainter& p) { arrow(p, 4, 26); }},
      {"arrow_leftright",
       [](QPainter& p) {
         arrow(p, 16, 4);
         arrow(p, 16, 28);
       }},
      // The surface scan's buttons.
      {"ftstop",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         p.drawRect(QRectF(8, 8, 16, 16));
       }},
      {"ftturn",
       [](QPainter& p) {
         p.save();
         p.translate(0, -5);
         arrow(p, 6, 26);
         p.restore();
         p.translate(0, 5);
         arrow(p, 26, 6);
       }},
      {"highlight",
       [](QPainter& p) {
         p.setPen(QPen(Accent, 3, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(5, 7, 22, 18));
       }},
      {"tag",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(250, 215, 110));
         p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(11, 7), QPointF(29, 7), QPointF(29, 25), QPointF(11, 25)}));
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(11, 16), 2.5, 2.5);
       }},
      {"process_taged_surfaces",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(250, 215, 110));
         p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(7, 6), QPointF(18, 6), QPointF(18, 18), QPointF(7, 18)}));
         p.translate(2, 6);
         arrow(p, 12, 28);
       }},
      {"fileopen",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(Qt::white);
         p.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)}));
         p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
       }},
      {"zuwiggle_min", [](QPainter& p) { wiggleIcon(p, false); }},
      {"zuwiggle_max", [](QPainter& p) { wiggleIcon(p, true); }},
  };
  return all;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_icons OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  for (const auto& icon : icons()) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.second(painter);
    painter.end();
    const QString file = out.filePath(QString::fromStdString(icon.first) + QStringLiteral(".png"));
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
