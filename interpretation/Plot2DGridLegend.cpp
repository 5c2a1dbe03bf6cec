/*
 * Lays out one legend row and paints its colour key. The constructor creates the widgets but makes
 * no connections, and leaves the key hidden; setColourKey then shows and redraws the key when
 * given a table, or hides it again without one.
 */
#include "Plot2DGridLegend.h"

#include "Plot2DLegendItem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <vtkLookupTable.h>

namespace Kalvor {

Plot2DGridLegend::Plot2DGridLegend(QWidget* parent)
    : QWidget(parent), m_item(new Plot2DLegendItem(this)), m_visibility(new QToolButton(this)),
      m_contour(new QToolButton(this)), m_display(new QComboBox(this)), m_key(new QLabel(this)),
      m_range(new QLabel(this))
{
  m_visibility->setCheckable(true);
  m_visibility->setIcon(QIcon(QStringLiteral(":/visible")));
  m_visibility->setToolTip(tr("Visibility"));
  m_contour->setCheckable(true);
  m_contour->setChecked(false);
  m_contour->setIcon(QIcon(QStringLiteral(":/hide_contour")));
  m_contour->setToolTip(tr("Contours"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* row = new QHBoxLayout;
  row->addWidget(m_item, 1);
  row->addWidget(m_visibility);
  row->addWidget(m_contour);
  row->addWidget(m_display);
  layout->addLayout(row);
  m_key->setObjectName(QStringLiteral("colourKey"));
  m_range->setObjectName(QStringLiteral("colourRange"));
  layout->addWidget(m_key);
  layout->addWidget(m_range);
  setColourKey(nullptr, QString());
}

void Plot2DGridLegend::setColourKey(vtkLookupTable* table, const QString& attribute)
{
  m_key->setVisible(table != nullptr);
  m_range->setVisible(table != nullptr);
  if (!table)
    return;
  const int width = 160, height = 12;
  QImage bar(width, height, QImage::Format_RGB32);
  const double* range = table->GetTableRange();
  // At least 1, so that colours - 1 below cannot become negative for a table without values.
  const vtkIdType colours = std::max<vtkIdType>(1, table->GetNumberOfTableValues());
  for (int x = 0; x < width; ++x) {
    double v[4];
    // Spreads the columns evenly over the table, both ends included: with 256 colours, column 0
    // takes entry 0, column 80 entry 128 and column 159 entry 255.
    table->GetTableValue(std::min<vtkIdType>(colours - 1, vtkIdType(double(x) / (width - 1) * (colours - 1) + 0.5)), v);
    const QRgb rgb = qRgb(int(v[0] * 255 + 0.5), int(v[1] * 255 + 0.5), int(v[2] * 255 + 0.5));
    for (int y = 0; y < height; ++y)
      bar.setPixel(x, y, rgb);
  }
  m_key->setPixmap(QPixmap::fromImage(bar));
  m_key->setToolTip(attribute);
  // Five significant digits are kept, so 1234.567 reads 1234.6. One arg call fills all three
  // places, so a percent sign in the attribute's name is not taken for a place marker.
  m_range->setText(QStringLiteral("%1: %2 to %3")
                       .arg(attribute, QString::number(range[0], 'g', 5), QString::number(range[1], 'g', 5)));
}

} // namespace Kalvor
