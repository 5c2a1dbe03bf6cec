#pragma once
// "HUX Tracking Filter": the tracklines of a 2D line's tracking dataset whose
// enabled attributes lie between the Min and Max sliders (or the others)
// shown live in the 3D view; sent to the workspace, saved as a new tracking
// dataset, the slider settings saved to and loaded from "*.tlf" files.

#include "DBaseRef.h"
#include "HuxDatabase.h"
#include "HuxDialogHooks.h"
#include "HuxDisplay.h"
#include "TracklineAttributeValues.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFile;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace Kalvor {

class ColorPaletteWidget;
class HuxAttributeSlider;
class ProjectInputConnector;

class HuxFilterTracklines : public QDialog {
  Q_OBJECT
public:
  explicit HuxFilterTracklines(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxFilterTracklines() override;

  HuxDialogHooks hooks;
  // A file name to write (save) or read; empty when cancelled.
  std::function<QString(bool save, const QString& caption, const QString& folder, const QString& filter)> chooseFile;
  // The name of a saved tracking, starting from text; false when cancelled.
  std::function<bool(const QString& title, QString& text)> askName;
  // The host's trim number for the contouring script.
  int contourTrimNumber = 10;

  ProjectInputConnector* chooser() const { return m_chooser; }
  QLineEdit* seismicField() const { return m_seismic; }
  QLineEdit* trackingField() const { return m_tracking; }
  QPushButton* button(const QString& text) const;
  QCheckBox* complementBox() const { return m_complement; }
  QSpinBox* widthBox() const { return m_width; }
  ColorPaletteWidget* colourWidget() const { return m_colour; }
  const QStringList& attributeNames() const { return m_names; }
  const TracklineAttributeValues& values() const { return m_values; }
  HuxAttributeSlider* minSlider(const QString& name) const { return m_minSliders.value(name); }
  HuxAttributeSlider* maxSlider(const QString& name) const { return m_maxSliders.value(name); }
  QLineEdit* minField(const QString& name) const { return m_minFields.value(name); }
  QLineEdit* maxField(const QString& name) const { return m_maxFields.value(name); }
  QComboBox* scale(const QString& name) const { return m_scales.value(name); }
  QCheckBox* enableBox(int i) const { return m_enable[std::size_t(i)]; }
  vtkPolyData* loaded() const { return m_loaded; }
  vtkPolyData* filtered() const { return m_filtered; }
  long long passedLines() const { return m_passedLines; }
  long long passedPoints() const { return m_passedPoints; }

private slots:
  void seismicChanged(DBaseRef<DBaseObject> ref);
  void browseTracking();
  void browseTrackingAttributes();
  void minmaxValueChanged(int value, QString attribute);
  void attributeStateChanged(int state);
  void saveFilter();
  void loadFilter();
  void mhi();
  void saveDB();
  void contour();
  void complementChanged(int state);
  void colorChanged();
  void widthChanged();

private:
  void guarded(const std::function<void()>& work);
  void warn(const QString& text);
  // The chosen file, opened as text; false after "Could not open file: %1".
  bool openChosenFile(QFile& file, bool save, const QString& caption, const QString& folder, const QString& filter);
  void loadTracking(const DBaseRef<DBaseObject>& object, const QString& tracking);
  void buildAttributeRows();
  std::vector<bool> computePassMask();
  void buildFilteredGeometry(const std::vector<bool>& mask);
  void buildFilteredLines(const std::vector<bool>& mask);
  void refresh(bool send);
  void redraw();
  void display(bool send);

  DBaseRef<DBaseObject> m_line;
  HuxDatabase m_database;
  // The line and dataset the loaded tracklines came from.
  DBaseRef<DBaseObject> m_sourceLine;
  QString m_sourceTracking;
  long long m_lineCount = 0;
  int m_attributeCount = 0;
  TracklineAttributeValues m_values;
  QStringList m_names, m_descriptions;
  vtkSmartPointer<vtkPolyData> m_loaded, m_filtered;
  PropHolder m_display;
  long long m_passedPoints = 0, m_passedLines = 0;
  QMap<QString, HuxAttributeSlider*> m_minSliders, m_maxSliders;
  QScrollArea* m_rowsArea = nullptr;
  QMap<QString, QLineEdit*> m_minFields, m_maxFields;
  QMap<QString, QComboBox*> m_scales;
  std::vector<QCheckBox*> m_enable;
  std::vector<QWidget*> m_rowWidgets;

  QLineEdit* m_seismic;
  QLineEdit* m_tracking;
  QWidget* m_grid;
  QGridLayout* m_gridLayout;
  QCheckBox* m_complement;
  QSpinBox* m_width;
  ColorPaletteWidget* m_colour;
  ProjectInputConnector* m_chooser;
};

} // namespace Kalvor
