#pragma once
// "HUX Surface Interactive Display": surfaces of a surface dataset picked in
// the host's 3D view with the host cursor. The key "y" shows the surface
// nearest in time at the cursor with its id as a label and reports where it
// was picked; "n" steps the map attribute of the current surface. The current
// surface can be tagged for the tagged-surface dialog and given a trial
// attribute, which leaves the stored surface again when the display moves on
// or closes unless the user keeps it under a name.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"
#include "HuxDisplay.h"
#include "HuxScopedDatabase.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace Kalvor {

class ColorPaletteWidget;
class HuxDataBrowser;
class HuxSeismicAttributesParaPage;
class HuxSurfaceProcessor;
class KvDisplayQueue;

class HuxSurfaceDisplayDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxSurfaceDisplayDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxSurfaceDisplayDlg() override;

  // Also the browser's and the tag dialog's.
  void setDialogHooks(const HuxDialogHooks& hooks);

  HuxDataBrowser* browser() const { return m_browser; }
  HuxSeismicAttributesParaPage* parameterPage() const { return m_para; }
  QPushButton* beginButton() const { return m_begin; }
  QPushButton* tagButton() const { return m_tag; }
  QPushButton* evaluateButton() const { return m_evaluate; }
  QPushButton* storeButton() const { return m_store; }
  QLineEdit* storeNameEdit() const { return m_storeName; }
  QLineEdit* statusLine() const { return m_status; }
  QComboBox* displayTypeBox() const { return m_displayType; }
  QComboBox* showTypeBox() const { return m_showType; }
  QComboBox* mapAttributeBox() const { return m_mapAttribute; }
  QComboBox* colourTableBox() const { return m_colourTable; }
  QSpinBox* maximumOffsetBox() const { return m_maxOffset; }
  ColorPaletteWidget* colourWidget() const { return m_colour; }

  int currentSurfaceId() const { return m_currentId; }
  QVector<int> taggedIds() const { return m_tagList; }
  HuxSurfaceProcessor* tagDialog() const { return m_tagDialog; }
  // The single display and its label; the displays of "Multi" picks and of
  // evaluations, which stay.
  const PropHolder& surfaceHolder() const { return m_surfaceHolder; }
  const PropHolder& labelHolder() const { return m_labelHolder; }
  KvDisplayQueue* keptDisplays() const { return m_kept.get(); }
  // The surface whose trial attribute is shown; -1 without one.
  int trialSurfaceId() const { return m_trialId; }

public slots:
  void accept() override;
  void reset();
  void seismicDatasetChanged(DBaseRef<DBaseObject> ref);
  void surfaceDatasetChanged(QString name);
  void startSurfaceInterpretationToggled(bool b);
  void surfaceInteractiveDisplay(double x, double y, double z);
  void generateAttributeForCurrentSurface();
  void storeTrialAttribute();
  void tagCurrentSurface();
  void processTagedSurfaces();

protected:
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;

private:
  void pickSurface(double x, double y, double z);
  void nextAttribute();
  // What the dataset holds of the current surface, the tags and the trial
  // belong to the dataset shown: they go when it changes.
  void forgetSurfaces();
  void discardTrial();
  void forgetTrial();
  void setSurfaceButtons(bool enabled);
  PropHolder& holderFor(PropHolder& single, PropHolder& fresh) const;
  void keep(const PropHolder& holder);
  double rotationAngle() const;

  HuxScopedDatabase m_database;
  HuxDataBrowser* m_browser = nullptr;
  QPushButton* m_tag = nullptr;
  QPushButton* m_process = nullptr;
  QPushButton* m_evaluate = nullptr;
  QPushButton* m_store = nullptr;
  QLineEdit* m_storeName = nullptr;
  QPushButton* m_begin = nullptr;
  QPushButton* m_close = nullptr;
  QSpinBox* m_maxOffset = nullptr;
  QLineEdit* m_status = nullptr;
  QComboBox* m_displayType = nullptr;
  QComboBox* m_mapAttribute = nullptr;
  ColorPaletteWidget* m_colour = nullptr;
  QStackedWidget* m_displaySettings = nullptr;
  QComboBox* m_showType = nullptr;
  HuxSeismicAttributesParaPage* m_para = nullptr;
  int m_currentId = -1;
  QVector<int> m_tagList;
  PropHolder m_surfaceHolder;
  PropHolder m_labelHolder;
  QPointer<HuxSurfaceProcessor> m_tagDialog;
  QComboBox* m_colourTable = nullptr;

  HuxDialogHooks m_hooks;
  std::unique_ptr<KvDisplayQueue> m_kept;
  // The trial: its surface and dataset, the grid it was computed on, and
  // whether the computation stored it in the surface's row.
  int m_trialId = -1;
  QString m_trialDataset;
  vtkSmartPointer<vtkStructuredPoints> m_trialGrid;
  bool m_trialStored = false;
};

} // namespace Kalvor
