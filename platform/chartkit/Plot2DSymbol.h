#pragma once
// The small picture that stands for an item in legends and lists: a filled
// rectangle or an image, with a pen for its outline. A value: every holder
// keeps its own copy.

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QSize>

class QPainter;
class QRect;

namespace Kalvor {

class Plot2DSymbol {
public:
  enum Style { NoSymbol = 0, Rect = 1, Image = 2 };

  int style() const { return m_style; }
  void setStyle(int style) { m_style = style; }

  QBrush brush() const { return m_brush; }
  void setBrush(const QBrush& brush) { m_brush = brush; }
  QPen pen() const { return m_pen; }
  void setPen(const QPen& pen) { m_pen = pen; }
  QImage image() const { return m_image; }
  void setImage(const QImage& image) { m_image = image; }

  // As set; a height below 1 means a square of the width.
  void setSize(const QSize& size) { m_size = size; }
  QSize size() const;

  void draw(QPainter* painter, const QRect& rect) const;

private:
  int m_style = NoSymbol;
  QBrush m_brush;
  QPen m_pen;
  QImage m_image;
  QSize m_size{10, 10};
};

} // namespace Kalvor
