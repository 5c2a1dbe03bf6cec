#pragma once
// The surface scan: plays the surfaces of a surface dataset in the 3D view
// one after another, a timer driving one step at a time, while a bounded
// queue keeps the last ones on screen; pause, step, reverse, speed, a time
// slider, contours and the boundary of the current surface, and tags that go
// to the tagged-surface dialog.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"
#include "HuxDisplay.h"
#include "HuxSurfaceProcessor.h"
#include "HuxSurfaceScanList.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <memory>

class QComboBox;
class QGroupBox;
class QLCDNumber;
class QLineEdit;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QToolButton;

namespace Kalvor {

class ColorPaletteWidget;
class KvDisplayQueue;

class HuxSurfMovieDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxSurfMovieDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxSurfMovieDlg() override;

  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }

  bool isPlaying() const { return m_timer.isActive(); }
  int currentIndex() const { return m_currentIndex; }
  int loadedCount() const { return m_surfaces.size(); }
  const QList<HuxScanSurface>& loadedSurfaces() const { return m_surfaces; }
  QVector<int> taggedIds() const { return m_tagged; }
  KvDisplayQueue* displayQueue() const { return m_queue.get(); }
  const PropHolder& boundaryDisplay() const { return m_boundary; }
  const PropHolder& contourDisplay() const { return m_contours; }
  HuxSurfaceProcessor* tagDialog() const { return m_tagDialog; }
  // The dialog the last processTagedSurfaces opened.
  HuxSurfaceProcessor* processDialog() const { return m_processDialog; }
  QStatusBar* statusBar() const { return m_status; }

public slots:
  void seismicDatasetBrowserClicked();
  void surfaceDatasetBrowserClicked();
  void inputDatasetChanged();
  void moviePlay();
  void movieStop();
  void movieBackward();
  void movieSpeedUp();
  void movieSlowDown();
  void movieReset();
  void movieStepForward();
  void movieStepBackward();
  void tagCurrentSurface();
  void processTagedSurfaces();
  // The host cursor's point while paused: the attribute step when the key
  // that made it was "n".
  void keyPressed();
  void timeSliderMoved(int time);
  void contourStateToggled(bool on);
  void movieClose();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Refused: "Close" hides the dialog and keeps its inputs.
  void closeEvent(QCloseEvent* event) override;

private slots:
  void playStep();

private:
  bool loadSurfaces();
  void displayCurrentSurface();
  void resetMovieState();
  void setPaused(bool paused);
  void attributeStep(char keyCode);
  void listenToCursor(bool on);
  void inform(const QString& text);

  DBaseRef<DBaseObject> m_object;
  HuxDialogHooks m_hooks;
  QTimer m_timer;
  std::unique_ptr<KvDisplayQueue> m_queue;
  PropHolder m_boundary;
  PropHolder m_contours;
  QList<HuxScanSurface> m_surfaces;
  QVector<int> m_tagged;
  int m_currentIndex = -1;
  int m_stepDirection = 1;
  bool m_reloadNeeded = true;
  bool m_loading = false;
  QMetaObject::Connection m_cursorConnection;
  QPointer<HuxSurfaceProcessor> m_tagDialog;
  QPointer<HuxSurfaceProcessor> m_processDialog;

  QLineEdit* m_seismicDataset = nullptr;
  QLineEdit* m_surfaceDataset = nullptr;
  QSpinBox* m_maxSurfaces = nullptr;
  QSpinBox* m_interval = nullptr;
  QComboBox* m_order = nullptr;
  QSpinBox* m_startTime = nullptr;
  QSpinBox* m_endTime = nullptr;
  QSpinBox* m_surfaceInterval = nullptr;
  QSpinBox* m_sizeFilter = nullptr;
  QComboBox* m_displayType = nullptr;
  QStackedWidget* m_displayPages = nullptr;
  ColorPaletteWidget* m_colour = nullptr;
  QComboBox* m_attribute = nullptr;
  QComboBox* m_colourTable = nullptr;
  QGroupBox* m_contourGroup = nullptr;
  QComboBox* m_contourType = nullptr;
  QComboBox* m_levels = nullptr;
  QSpinBox* m_frequency = nullptr;
  QSpinBox* m_contourWidth = nullptr;
  ColorPaletteWidget* m_contourColour = nullptr;
  QSlider* m_slider = nullptr;
  QLCDNumber* m_clock = nullptr;
  QToolButton* m_play = nullptr;
  QToolButton* m_stop = nullptr;
  QToolButton* m_backward = nullptr;
  QToolButton* m_speedUp = nullptr;
  QToolButton* m_slowDown = nullptr;
  QToolButton* m_highlight = nullptr;
  QToolButton* m_loop = nullptr;
  QToolButton* m_stepBack = nullptr;
  QToolButton* m_stepForward = nullptr;
  QToolButton* m_tag = nullptr;
  QToolButton* m_process = nullptr;
  QStatusBar* m_status = nullptr;
};

} // namespace Kalvor
