#pragma once
// "HUX Tracking Scan": plays the stored slices of one tracking dataset in the
// host's 3D view like a film, on a timer, at a chosen speed and order; a
// display queue keeps at most a chosen number of them visible.

#include "DBaseRef.h"
#include "HuxTrackingFilm.h"
#include "KvDisplayQueue.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QTimer>
#include <vtkCollection.h>
#include <vtkSmartPointer.h>

class QComboBox;
class QGroupBox;
class QLCDNumber;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QStatusBar;

namespace Kalvor {

class ColorPaletteWidget;
class HuxDatabase;
struct HuxTrackingScanLoader;

class HuxTrackingMovieDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxTrackingMovieDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxTrackingMovieDlg() override;

  HuxDialogHooks hooks;
  // For tests: the film's state.
  const KvDisplayQueue& queue() const { return m_queue; }
  const QTimer& timer() const { return m_timer; }
  int index() const { return m_film.index; }
  int loadedCount() const { return m_slices->GetNumberOfItems(); }

protected:
  void closeEvent(QCloseEvent* event) override;
  // However the dialog goes (closed, accepted, hidden), the film stops.
  void hideEvent(QHideEvent* event) override;

private slots:
  void seismicDatasetBrowserClicked();
  void trackingTypeChanged();
  void trackingDatasetBrowserClicked();
  void timeIntervalChanged();
  void reloadNeeded();
  void sliderValueChanged();
  void maxTrackingsChanged();
  void moviePlay();
  void movieSpeedUp();
  void movieSlowDown();
  void movieReset();
  void movieStepForward();
  void movieStepBackward();
  void movieTurn();
  void timerChanged();
  void updateDisplay();
  void loadData();

private:
  bool loadBricks(HuxDatabase& db, const HuxTrackingScanLoader& loader);
  void rewind();
  void showCurrentSlice();
  void step(bool forward);
  void setDisplayGroupsEnabled(bool enabled);
  void toggleTimer();
  void guarded(const std::function<void()>& work);
  void buildWidgets();
  void layoutWidgets();

  DBaseRef<DBaseObject> m_object;
  int m_type = 0;
  int m_crosslineStart = -1;
  int m_crosslineEnd = -1;
  int m_inlineStep = 1;
  int m_crosslineStep = 1;
  int m_direction = 1;
  HuxTrackingFilm m_film;
  KvDisplayQueue m_queue{1000};
  vtkSmartPointer<vtkCollection> m_slices;
  QTimer m_timer;

  QLineEdit* m_seismicEdit;
  QPushButton* m_seismicBrowse;
  QComboBox* m_typeCombo;
  QLineEdit* m_datasetEdit;
  QPushButton* m_datasetBrowse;
  QSpinBox* m_start;
  QSpinBox* m_end;
  QPushButton* m_load;
  QStatusBar* m_status;
  QSpinBox* m_maximum;
  QSpinBox* m_step;
  QSpinBox* m_interval;
  QComboBox* m_order;
  QComboBox* m_displayType;
  QStackedWidget* m_stack;
  ColorPaletteWidget* m_colour;
  QSlider* m_slider;
  QLCDNumber* m_number;
  QPushButton* m_play;
  QPushButton* m_faster;
  QPushButton* m_slower;
  QPushButton* m_loop;
  QPushButton* m_backward;
  QPushButton* m_forward;
  QPushButton* m_clear;
  QGroupBox* m_displayGroup;
  QGroupBox* m_sliderGroup;
  QGroupBox* m_buttonGroup;
};

} // namespace Kalvor
