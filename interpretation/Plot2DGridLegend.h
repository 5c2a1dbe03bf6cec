#pragma once
// One row of the map's legend for a grid item: its symbol and name, a
// visibility button, a contour button and the display choice, and under them
// the colour key of a map display (the attribute's name, its colours and the
// range they span). The grid item connects and fills it.

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;
class vtkLookupTable;

namespace Kalvor {

class Plot2DLegendItem;

class Plot2DGridLegend : public QWidget {
public:
  explicit Plot2DGridLegend(QWidget* parent = nullptr);

  Plot2DLegendItem* legendItem() const { return m_item; }
  QToolButton* visibilityButton() const { return m_visibility; }
  QComboBox* displayCombo() const { return m_display; }
  QToolButton* contourButton() const { return m_contour; }
  // The key of the table's colours over its range for the named attribute;
  // hidden without a table (a grid in one colour).
  void setColourKey(vtkLookupTable* table, const QString& attribute);
  QLabel* colourKey() const { return m_key; }
  QLabel* colourRange() const { return m_range; }

private:
  Plot2DLegendItem* m_item = nullptr;
  QToolButton* m_visibility = nullptr;
  QToolButton* m_contour = nullptr;
  QComboBox* m_display = nullptr;
  QLabel* m_key = nullptr;
  QLabel* m_range = nullptr;
};

} // namespace Kalvor
