#pragma once
// One row of the map's legend for a grid item: its symbol and name, a
// visibility button, a contour button and the display choice. The grid item
// connects and fills it.

#include <QWidget>

class QComboBox;
class QToolButton;

namespace Kalvor {

class Plot2DLegendItem;

class Plot2DGridLegend : public QWidget {
public:
  explicit Plot2DGridLegend(QWidget* parent = nullptr);

  Plot2DLegendItem* legendItem() const { return m_item; }
  QToolButton* visibilityButton() const { return m_visibility; }
  QToolButton* contourButton() const { return m_contour; }
  QComboBox* displayCombo() const { return m_display; }

private:
  Plot2DLegendItem* m_item = nullptr;
  QToolButton* m_visibility = nullptr;
  QToolButton* m_contour = nullptr;
  QComboBox* m_display = nullptr;
};

} // namespace Kalvor
