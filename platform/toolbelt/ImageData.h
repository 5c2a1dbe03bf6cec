#pragma once
// An RGBA picture made from a grid, one pixel per node: pixel (i, j) is node
// (i, j), so row 0 is the grid's first row.

#include <QImage>

namespace Kalvor {

class ImageData {
public:
  ImageData() = default;
  explicit ImageData(QImage image) : m_image(std::move(image)) {}
  QImage getQImage() const { return m_image; }

private:
  QImage m_image;
};

} // namespace Kalvor
