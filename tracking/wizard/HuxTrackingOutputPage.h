#pragma once
// The third page of the tracking wizard: the names of the tracking datasets a
// run writes (one for a 2D line, up to four directions for a cube, each
// switched on by its check box) and the colour and thickness of the display
// of a picked-slice or 2D line result.

#include "DBaseRef.h"
#include "JobWizardOutputPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

struct HuxTrackingOutputNames;

class ColorPaletteWidget;

class HuxTrackingOutputPage : public JobWizardOutputPage {
  Q_OBJECT
public:
  // The five datasets in the page's order.
  enum Dataset { Line2D = 0, Inline = 1, Crossline = 2, InlineDiagonal = 3, CrosslineDiagonal = 4 };

  explicit HuxTrackingOutputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxTrackingOutputPage() override;

  // False while a name in use cannot be a dataset's name; the page says why.
  bool pageIsFinished() const override;
  QLabel* refusalLabel() const { return m_refusal; }

  QLineEdit* nameField(Dataset dataset) const { return m_names[dataset]; }
  // Shows the five names (empty ones clear their fields).
  void setNames(const HuxTrackingOutputNames& names);
  QPushButton* browseButton(Dataset dataset) const { return m_browse[dataset]; }
  // The switch of a direction (Inline to CrosslineDiagonal).
  QCheckBox* directionSwitch(Dataset dataset) const { return m_switches[dataset - 1]; }
  QGroupBox* cubeGroup() const { return m_cubeGroup; }
  QGroupBox* lineGroup() const { return m_lineGroup; }
  QGroupBox* userOptions() const { return m_userOptions; }
  ColorPaletteWidget* displayColor() const { return m_color; }
  QSpinBox* displayThickness() const { return m_thickness; }

  const DBaseRef<DBaseObject>& seismicReference() const { return m_seismic; }
  void setSeismicReference(const DBaseRef<DBaseObject>& ref) { m_seismic = ref; }

  // The dataset kind each name field offers in its explorer.
  static int wantedType(Dataset dataset);

public slots:
  void seismicLineTrackingDatasetBrowseClicked();
  void inlineTrackingDatasetBrowseClicked();
  void crosslineTrackingDatasetBrowseClicked();
  void inlineDiagonalTrackingDatasetBrowseClicked();
  void crosslineDiagonalTrackingDatasetBrowseClicked();

private:
  void browse(Dataset dataset);
  void buildLayout();

  QPushButton* m_browse[5] = {};
  QLineEdit* m_names[5] = {};
  QCheckBox* m_switches[4] = {};
  QGroupBox* m_cubeGroup = nullptr;
  QGroupBox* m_lineGroup = nullptr;
  QGroupBox* m_userOptions = nullptr;
  ColorPaletteWidget* m_color = nullptr;
  QSpinBox* m_thickness = nullptr;
  DBaseRef<DBaseObject> m_seismic;
  QLabel* m_refusal = nullptr;
};

} // namespace Kalvor
