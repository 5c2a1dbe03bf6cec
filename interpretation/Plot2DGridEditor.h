#pragma once
// "Surface Display Options": edits one or several grid items of the map at
// once. Every change applies at once; name, display type and colour only
// with a single item.

#include <QDialog>
#include <QList>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace Kalvor {

class ColorPaletteWidget;
class Plot2DItemGrid;

class Plot2DGridEditor : public QDialog {
  Q_OBJECT
public:
  explicit Plot2DGridEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  void setItems(const QList<Plot2DItemGrid*>& items);
  QList<Plot2DItemGrid*> items() const;
  void loadFromItem();

  QLineEdit* nameEdit() const { return m_name; }
  QSlider* opacitySlider() const { return m_opacity; }
  QComboBox* displayTypeCombo() const { return m_displayType; }
  QComboBox* attributeCombo() const { return m_attribute; }
  QStackedWidget* colourOrAttribute() const { return m_stack; }
  ColorPaletteWidget* colourChooser() const { return m_colour; }
  QGroupBox* contourGroup() const { return m_contours; }
  QRadioButton* incrementButton() const { return m_byIncrement; }
  QRadioButton* levelsButton() const { return m_byLevels; }
  QComboBox* incrementValues() const { return m_increments; }
  QComboBox* levelCounts() const { return m_levels; }
  QSpinBox* normalWidth() const { return m_normalWidth; }
  ColorPaletteWidget* normalColour() const { return m_normalColour; }
  QComboBox* shiftFrequency() const { return m_frequency; }
  QSpinBox* highlightWidth() const { return m_highlightWidth; }
  ColorPaletteWidget* highlightColour() const { return m_highlightColour; }

public slots:
  void attributeChanged();
  void colorChanged(const QColor& colour);
  void nameChanged(const QString& name);
  void opacityChanged(int value);
  void showContourChanged(bool on);
  void contourModeChanged();
  void contourIncrementChanged(const QString& text);
  void contourNumberChanged(const QString& text);
  void contourPenChanged();

signals:
  // The single item took a new name; whoever lists it by name follows.
  void renamed(Plot2DItemGrid* item);

private:
  QList<Plot2DItemGrid*> liveItems() const;
  Plot2DItemGrid* singleItem() const;
  void buildContourGroup();
  void wire();

  // Watched, not owned: an item that goes leaves the list.
  QList<QPointer<Plot2DItemGrid>> m_items;

  QLineEdit* m_name = nullptr;
  QSlider* m_opacity = nullptr;
  QComboBox* m_displayType = nullptr;
  QComboBox* m_attribute = nullptr;
  QStackedWidget* m_stack = nullptr;
  ColorPaletteWidget* m_colour = nullptr;
  QGroupBox* m_contours = nullptr;
  QRadioButton* m_byIncrement = nullptr;
  QRadioButton* m_byLevels = nullptr;
  QComboBox* m_increments = nullptr;
  QComboBox* m_levels = nullptr;
  QSpinBox* m_normalWidth = nullptr;
  ColorPaletteWidget* m_normalColour = nullptr;
  QComboBox* m_frequency = nullptr;
  QSpinBox* m_highlightWidth = nullptr;
  ColorPaletteWidget* m_highlightColour = nullptr;
};

} // namespace Kalvor
