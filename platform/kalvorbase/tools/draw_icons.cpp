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

// Used by the helpers and by the table below, so a change here recolours many icons at once.
const QColor Ink(40, 60, 90);
const QColor Accent(30, 120, 200);

// A trace running down the icon, swinging about the zero line x = 16. The curve has the Ricker
// shape (1 - 2t²)exp(-t²) with t from -3.5 to 3.5, so both ends lie practically on the zero line.
// Above y = 16 it is mirrored and cut to 0.6: y = 15 gives x of about 10.6, while y = 16 gives the
// full swing, 16 + 11 = 27.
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
  // The path is open, but clipping treats it as closed by a straight line between its ends. Both
  // ends lie near x = 16, so that line is the zero line and the enclosed areas are the lobes.
  QPainterPath lobes = wiggle();
  QPainterPath side;
  side.addRect(right ? 16 : 0, 0, 16, 32);
  p.fillPath(lobes.intersected(side), Accent);
  // The curve and the dashed zero line come after the fill, which would otherwise cover half of
  // their width.
  p.setPen(QPen(Ink, 1.6));
  p.drawPath(wiggle());
  p.setPen(QPen(Ink, 0.8, Qt::DashLine));
  p.drawLine(16, 1, 16, 31);
}

// A horizontal arrow at y = 16; its direction follows from the order of the two ends. The head's
// tip lies 2 beyond `to` and its base 8 before it: 4 to 26 gives a tip at 28 and a base at 18, and
// 28 to 6 gives 4 and 14. It leaves the painter without a pen and with an Ink brush, so whatever
// is drawn next must set its own.
void arrow(QPainter& p, double from, double to)
{
  p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(from, 16), QPointF(to, 16));
  const double d = to > from ? -8 : 8;
  p.setBrush(Ink);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(to + (to > from ? 2 : -2), 16), QPointF(to + d, 9), QPointF(to + d, 23)}));
}

// The upright side stands at x0 and the tip at x1, so x1 greater than x0 points right. The height
// is fixed, from y = 7 to 25.
void triangle(QPainter& p, double x0, double x1)
{
  p.setPen(Qt::NoPen);
  p.setBrush(Ink);
  p.drawPolygon(QPolygonF({QPointF(x0, 7), QPointF(x1, 16), QPointF(x0, 25)}));
}

// A small surface grid: a square with its lattice.
void gridSquare(QPainter& p, const QRectF& r, const QColor& fill = QColor(170, 210, 150))
{
  p.setPen(QPen(Ink, 1.2));
  p.setBrush(fill);
  p.drawRect(r);
  // Two inner lines each way cut the square into 3 x 3 cells: a square from 10 to 22 gets them at
  // 14 and 18.
  for (int k = 1; k < 3; ++k) {
    p.drawLine(QPointF(r.left() + r.width() * k / 3, r.top()), QPointF(r.left() + r.width() * k / 3, r.bottom()));
    p.drawLine(QPointF(r.left(), r.top() + r.height() * k / 3), QPointF(r.right(), r.top() + r.height() * k / 3));
  }
}

// h is half the length of a bar. The pen's default square caps add half its width at each end, so
// a centre of 23 with h = 7 reaches 23 + 7 + 1.75 = 31.75, just inside the 32 pixels.
void plus(QPainter& p, QPointF c, double h, const QColor& colour)
{
  p.setPen(QPen(colour, 3.5));
  p.drawLine(c - QPointF(h, 0), c + QPointF(h, 0));
  p.drawLine(c - QPointF(0, h), c + QPointF(0, h));
}

// h is measured along each axis, not along the diagonal, so the strokes span a square of side 2h.
void cross(QPainter& p, QPointF c, double h, const QColor& colour)
{
  p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c - QPointF(h, h), c + QPointF(h, h));
  p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
}

// A database: a cylinder.
void cylinder(QPainter& p, const QRectF& r)
{
  // Height of the ellipses that form lid and bottom. For a height of 26 it is 5.72, and the
  // straight sides stop half of that, 2.86, short of the top and bottom edges.
  const double e = r.height() * 0.22;
  p.setPen(QPen(Ink, 1.3));
  p.setBrush(QColor(190, 200, 215));
  QPainterPath body;
  body.moveTo(r.left(), r.top() + e / 2);
  body.lineTo(r.left(), r.bottom() - e / 2);
  // Qt counts angles counterclockwise from the right, so starting at 180 and sweeping 180 runs
  // from the left side through the bottom to the right. The arc starts where the left side ended,
  // which keeps the outline free of a joining line.
  body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
  body.lineTo(r.right(), r.top() + e / 2);
  body.closeSubpath();
  p.drawPath(body);
  // The lid comes last because it hides the straight line that closes the body at the top.
  p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
}

// A pencil from upper right to lower left, its tip at `tip`.
void pencil(QPainter& p, QPointF tip, double length)
{
  p.save();
  // After the shift and the turn, the x axis runs from the tip to the upper right, so the parts
  // are laid out along it: the point from 0 to 6, the shaft from 6 to length, the end cap 3
  // further. length must therefore exceed 6. The restore at the end lets callers go on in icon
  // coordinates.
  p.translate(tip);
  p.rotate(-45);
  p.setPen(QPen(Ink, 1.2));
  p.setBrush(QColor(240, 190, 60));
  p.drawPolygon(QPolygonF({QPointF(6, -3), QPointF(length, -3), QPointF(length, 3), QPointF(6, 3)}));
  p.setBrush(QColor(240, 220, 180));
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(6, -3), QPointF(6, 3)}));
  p.setBrush(QColor(230, 120, 140));
  p.drawRect(QRectF(length, -3, 3, 6));
  p.restore();
}

// A curved arrow turning left (undo) or right (redo).
void turnArrow(QPainter& p, bool right)
{
  if (right) {
    // Mirrors the left arrow by mapping x to 32 - x, so the tip at 3 moves to 29. The shift has to
    // come before the scale; the other way round everything would land at negative x, outside the
    // image. The mapping is not undone here, so anything drawn later on the same painter would be
    // mirrored too.
    p.translate(32, 0);
    p.scale(-1, 1);
  }
  p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
  // Without this a brush would fill the area between the curve and its chord.
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(11, 12);
  path.cubicTo(QPointF(26, 10), QPointF(30, 26), QPointF(14, 27));
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(Ink);
  p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(12, 5), QPointF(12, 19)}));
}

void scissors(QPainter& p, const QColor& colour)
{
  p.setPen(QPen(colour, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
  p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
  p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
  // The blades run from the rings at the bottom to the top and cross at x = 16, y of about 14.3.
  p.drawLine(QPointF(12, 20), QPointF(24, 3));
  p.drawLine(QPointF(20, 20), QPointF(8, 3));
}

// A page with lines of text.
void page(QPainter& p, const QColor& band)
{
  p.setPen(QPen(Ink, 1.4));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(20, 2), QPointF(26, 8), QPointF(26, 30), QPointF(6, 30)}));
  p.drawPolyline(QPolygonF({QPointF(20, 2), QPointF(20, 8), QPointF(26, 8)}));
  // An invalid colour, as QColor() gives, means a page without a band. The band runs from x = 3 to
  // 29 and so sticks out 3 on both sides of the page. After it the painter has no pen.
  if (band.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(3, 17, 26, 9));
  }
}

// Corners lie 72 degrees apart on a circle of radius r about c. Since y grows downwards, the start
// angle of -90 degrees puts the first corner at the top: centre (16, 17) with r = 13 begins at
// (16, 4).
QPolygonF pentagon(QPointF c, double r)
{
  QPolygonF poly;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    poly << c + QPointF(r * std::cos(a), r * std::sin(a));
  }
  return poly;
}

// Maps an icon's name, which becomes its file name, to the code that draws it on a 32 x 32 canvas.
// Each entry gets a fresh painter from main, so it may leave pen, brush and transformation
// changed, but it must set those it relies on. The table is built on the first call; of two
// entries with the same name only one would be kept, without an error.
const std::map<std::string, std::function<void(QPainter&)>>& icons()
{
  static const std::map<std::string, std::function<void(QPainter&)>> all = {
      {"folderopen",
       [](QPainter& p) {
         p.setPen(QPen(QColor(140, 100, 20), 1.4));
         p.setBrush(QColor(230, 185, 70));
         p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(14, 11), QPointF(27, 11), QPointF(27, 26), QPointF(3, 26)}));
         p.setBrush(QColor(250, 215, 110));
         // The front flap shares the corner (3, 26) with the back and is drawn over it.
         p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(31, 15), QPointF(26, 26), QPointF(3, 26)}));
       }},
      {"projectlocator",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 2));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(16, 16), 10, 10);
         p.drawEllipse(QPointF(16, 16), 4, 4);
         // Each tick runs from 1 to 9 or from 23 to 31, crossing the outer ring but stopping short
         // of the inner one.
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
         // Qt takes arc angles in sixteenths of a degree. The arc starts at 100 degrees and runs
         // 300 counterclockwise, leaving a gap of 60 near the top; the arrowhead below sits at its
         // start.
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
         // The mirror image of goto_first_command about x = 16: the bar from 5 to 8 there stands
         // from 24 to 27 here.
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
         // arrow is fixed to y = 16, so the painter is moved instead: the first arrow lands at 11,
         // the second at 21. Without the restore the two shifts would cancel out and the second
         // arrow would lie at 16.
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
         // Moves the arrow down to y = 22; its tip reaches 28 + 2 + 2 = 32, the right edge of the
         // image.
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
      // The interpretation window, the selection pool and the geobody dialogs.
      {"undo", [](QPainter& p) { turnArrow(p, false); }},
      {"redo", [](QPainter& p) { turnArrow(p, true); }},
      {"cut", [](QPainter& p) { scissors(p, Ink); }},
      {"cut_red", [](QPainter& p) { scissors(p, QColor(200, 30, 30)); }},
      {"fill",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(80, 160, 220));
         p.drawPolygon(pentagon(QPointF(16, 17), 13));
       }},
      {"polygon",
       [](QPainter& p) {
         const QPolygonF poly = pentagon(QPointF(16, 17), 12);
         p.setPen(QPen(Accent, 2));
         p.setBrush(Qt::NoBrush);
         p.drawPolygon(poly);
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         // Handles of 5 x 5 centred on the corners of the same polygon that was just outlined.
         for (const QPointF& v : poly)
           p.drawRect(QRectF(v - QPointF(2.5, 2.5), QSizeF(5, 5)));
       }},
      {"polygonsave",
       [](QPainter& p) {
         p.setPen(QPen(Accent, 2));
         p.setBrush(Qt::NoBrush);
         p.drawPolygon(pentagon(QPointF(12, 12), 10));
         // Drawn after the polygon so that the cylinder covers its lower right part.
         cylinder(p, QRectF(17, 15, 13, 15));
       }},
      {"databasesave", [](QPainter& p) { cylinder(p, QRectF(6, 3, 20, 26)); }},
      {"merge_surface",
       [](QPainter& p) {
         gridSquare(p, QRectF(2, 2, 14, 14));
         gridSquare(p, QRectF(16, 16, 14, 14), QColor(150, 190, 230));
         p.setPen(QPen(Ink, 2));
         // The two squares touch only at (16, 16); this bent line leads from the first one's side
         // to the second one's top.
         p.drawLine(QPointF(16, 9), QPointF(23, 9));
         p.drawLine(QPointF(23, 9), QPointF(23, 15));
       }},
      {"expand",
       [](QPainter& p) {
         gridSquare(p, QRectF(10, 10, 12, 12));
         p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
         // Each line starts 1 outside a corner of the square, which spans 10 to 22, and ends 2
         // from the image's edge.
         for (const QLineF& l : {QLineF(9, 9, 2, 2), QLineF(23, 9, 30, 2), QLineF(9, 23, 2, 30), QLineF(23, 23, 30, 30)})
           p.drawLine(l);
       }},
      {"export_surface",
       [](QPainter& p) {
         gridSquare(p, QRectF(2, 8, 18, 18));
         // Starts inside the square and is drawn over it; the tip ends at 32, the right edge.
         arrow(p, 14, 30);
       }},
      {"ascii",
       [](QPainter& p) {
         page(p, QColor());
         p.setPen(QPen(Ink, 2));
         // Twelve dashes stand for text: rows at y = 12, 17, 22 and 27, and columns starting at x
         // = 9, 14.5 and 20, each dash 3.5 long, all within the page.
         for (int row = 0; row < 4; ++row)
           for (int col = 0; col < 3; ++col)
             p.drawLine(QPointF(9 + col * 5.5, 12 + row * 5), QPointF(12.5 + col * 5.5, 12 + row * 5));
       }},
      {"pdf", [](QPainter& p) { page(p, QColor(200, 30, 30)); }},
      {"print",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.4));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(9, 3, 14, 10));
         // The body overlaps the lower edge of the upper sheet, and the lower sheet then overlaps
         // the body, so this order makes the paper pass through.
         p.setBrush(QColor(170, 180, 195));
         p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(9, 20, 14, 10));
       }},
      {"quit",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(200, 170, 130));
         p.drawRect(QRectF(5, 3, 16, 26));
         arrow(p, 14, 30);
       }},
      {"clear",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.5));
         p.setBrush(QColor(240, 150, 170));
         p.save();
         // With the origin at the icon's centre the rectangle turns about its own middle; the
         // second one recolours 9 of its 24 units.
         p.translate(16, 16);
         p.rotate(-40);
         p.drawRoundedRect(QRectF(-12, -6, 24, 12), 2, 2);
         p.setBrush(QColor(120, 150, 220));
         p.drawRoundedRect(QRectF(-12, -6, 9, 12), 2, 2);
         p.restore();
       }},
      {"command_rename",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.4));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(2, 9, 28, 14));
         p.setPen(QPen(Accent, 2));
         p.drawLine(QPointF(6, 16), QPointF(16, 16));
         p.setPen(QPen(Ink, 1.6));
         p.drawLine(QPointF(20, 6), QPointF(20, 26));
         p.drawLine(QPointF(17, 6), QPointF(23, 6));
         p.drawLine(QPointF(17, 26), QPointF(23, 26));
       }},
      {"grid_add",
       [](QPainter& p) {
         gridSquare(p, QRectF(2, 2, 20, 20));
         plus(p, QPointF(23, 23), 7, QColor(20, 150, 40));
       }},
      {"grid_delete",
       [](QPainter& p) {
         gridSquare(p, QRectF(2, 2, 20, 20));
         cross(p, QPointF(23, 23), 6, QColor(200, 30, 30));
       }},
      {"link",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 3));
         p.setBrush(Qt::NoBrush);
         p.save();
         p.translate(16, 16);
         p.rotate(-45);
         // The corner radius of 5 is half the height, so the ends are full half circles. The links
         // overlap from -2 to 2, and without a brush both outlines stay visible there.
         p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
         p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
         p.restore();
       }},
      {"map_edit",
       [](QPainter& p) {
         gridSquare(p, QRectF(2, 2, 22, 22), QColor(230, 200, 120));
         pencil(p, QPointF(14, 30), 14);
       }},
      {"pencil", [](QPainter& p) { pencil(p, QPointF(4, 28), 28); }},
      {"send_to_pm",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.4));
         p.setBrush(QColor(230, 185, 70));
         p.drawRect(QRectF(17, 5, 12, 9));
         p.drawRect(QRectF(17, 19, 12, 9));
         p.drawLine(QPointF(14, 9), QPointF(17, 9));
         p.drawLine(QPointF(14, 9), QPointF(14, 23));
         p.drawLine(QPointF(14, 23), QPointF(17, 23));
         p.translate(0, 0);
         // The tip lands at 12 + 2 = 14, on the upright line that joins the two boxes.
         arrow(p, 1, 12);
       }},
      {"seismic_attribute",
       [](QPainter& p) {
         const QColor bands[] = {QColor(40, 60, 200), QColor(60, 180, 90), QColor(240, 210, 50), QColor(210, 40, 40)};
         // Four bands of height 7 fill y = 2 to 30, the same range that the trace covers.
         for (int k = 0; k < 4; ++k)
           p.fillRect(QRectF(2, 2 + k * 7, 8, 7), bands[k]);
         // Shifts the trace clear of the bands: its leftmost point, about 10.6, moves to 16.6,
         // while the bands end at x = 10.
         p.translate(6, 0);
         p.setPen(QPen(Ink, 1.6));
         p.setBrush(Qt::NoBrush);
         p.drawPath(wiggle());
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
    // Wrong usage returns 2, a folder or file that cannot be written 1, so a calling build step
    // can tell failure from success.
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  for (const auto& icon : icons()) {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be filled before drawing; the parts left
    // untouched stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.second(painter);
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString file = out.filePath(QString::fromStdString(icon.first) + QStringLiteral(".png"));
    // The first failure ends the run; icons written before it stay in the folder.
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
